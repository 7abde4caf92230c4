// The page's own block references with their attribute values (tag → value),
// kept beside the engine's drawing and indexed by block name so that a
// synchronisation of one block does not walk every insert.

export type AttributeValues = Record<string, string>;

export interface ClientInsert {
  readonly id: string;
  readonly blockName: string;
  readonly x: number;
  readonly y: number;
  attributes: AttributeValues;
}

export class InsertStore {
  private readonly inserts = new Map<string, ClientInsert>();
  private readonly byBlock = new Map<string, Set<string>>();
  private counter = 0;

  /** A new insert with the id "INSERT_" and the next number from 1. */
  add(blockName: string, x: number, y: number, attributes: AttributeValues = {}): ClientInsert {
    this.counter += 1;
    const insert: ClientInsert = { id: `INSERT_${this.counter}`, blockName, x, y, attributes: { ...attributes } };
    this.inserts.set(insert.id, insert);
    let ids = this.byBlock.get(blockName);
    if (!ids) {
      ids = new Set();
      this.byBlock.set(blockName, ids);
    }
    ids.add(insert.id);
    return insert;
  }

  get(id: string): ClientInsert | undefined {
    return this.inserts.get(id);
  }

  getAll(): ClientInsert[] {
    return [...this.inserts.values()];
  }

  /** Every insert in the order added, read from the store itself rather than a copy. */
  values(): IterableIterator<ClientInsert> {
    return this.inserts.values();
  }

  getByBlockName(name: string): ClientInsert[] {
    return [...(this.byBlock.get(name) ?? [])].map((id) => this.inserts.get(id)!);
  }

  /** Replaces the insert's attributes; false when there is no such insert. */
  update(id: string, attributes: AttributeValues): boolean {
    const insert = this.inserts.get(id);
    if (!insert) return false;
    insert.attributes = { ...attributes };
    return true;
  }

  /** Whether an insert was removed. */
  remove(id: string): boolean {
    const insert = this.inserts.get(id);
    if (!insert) return false;
    this.inserts.delete(id);
    const ids = this.byBlock.get(insert.blockName)!;
    ids.delete(id);
    if (ids.size === 0) this.byBlock.delete(insert.blockName);
    return true;
  }

  count(): number {
    return this.inserts.size;
  }
}
