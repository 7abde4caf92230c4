// The page's own blocks: attribute definitions by block name, and the block
// that new definitions go to. They live only in the page's memory and are not
// part of the drawing.

export interface AttributeDefinition {
  /** Upper case. */
  readonly tag: string;
  readonly prompt: string;
  readonly defaultValue: string;
}

export interface ClientBlock {
  readonly name: string;
  /** The page keeps no geometry of its own blocks. */
  readonly entities: readonly never[];
  readonly attributeDefs: AttributeDefinition[];
}

export const MODEL_SPACE_BLOCK = '*Model_Space';

export class BlockStore {
  private readonly blocks = new Map<string, ClientBlock>();
  private current = MODEL_SPACE_BLOCK;

  /** The named block, made empty when missing. */
  getOrCreate(name: string): ClientBlock {
    let block = this.blocks.get(name);
    if (!block) {
      block = { name, entities: [], attributeDefs: [] };
      this.blocks.set(name, block);
    }
    return block;
  }

  get(name: string): ClientBlock | undefined {
    return this.blocks.get(name);
  }

  /** Adds a definition to the current block, which is made when missing. */
  addAttributeDef(definition: AttributeDefinition): void {
    this.getOrCreate(this.current).attributeDefs.push({ ...definition });
  }

  setCurrentBlock(name: string): void {
    this.current = name;
  }

  getCurrentBlockName(): string {
    return this.current;
  }
}
