// What the commands and the automation hooks do with the page's blocks and
// inserts: define an attribute, bring inserts in line with their block's
// definitions (ATTSYNC), and ask for the values of a new insert.
import type { AttributeDefinition, BlockStore } from './BlockStore';
import type { AttributeValues, InsertStore } from './InsertStore';

export interface AttributeDefinitionInput {
  readonly tag: string;
  readonly prompt: string;
  readonly default: string;
}

/** Adds the definition to the block store's current block; the tag is kept in upper case. */
export function defineAttribute(blocks: BlockStore, input: AttributeDefinitionInput): AttributeDefinition {
  const definition = { tag: input.tag.toUpperCase(), prompt: input.prompt, defaultValue: input.default };
  blocks.addAttributeDef(definition);
  return definition;
}

export interface SyncCounts {
  synced: number;
  added: number;
  removed: number;
}

/**
 * Gives each insert of the block (every insert without a name) the
 * attributes its block defines, in their order: values it has are kept,
 * missing ones take the default, others are dropped. An insert of an unknown
 * block follows the current block, and is left alone when that is missing too.
 */
export function syncAttributes(blocks: BlockStore, inserts: InsertStore, blockName?: string): SyncCounts {
  const counts: SyncCounts = { synced: 0, added: 0, removed: 0 };
  const fallback = blocks.get(blocks.getCurrentBlockName());
  const targets = blockName === undefined ? inserts.getAll() : inserts.getByBlockName(blockName);
  for (const insert of targets) {
    const block = blocks.get(insert.blockName) ?? fallback;
    if (!block) continue;
    const had = insert.attributes;
    const next: AttributeValues = {};
    for (const definition of block.attributeDefs) {
      const tag = definition.tag;
      if (Object.hasOwn(next, tag)) continue;
      if (Object.hasOwn(had, tag)) {
        next[tag] = had[tag]!;
      } else {
        next[tag] = definition.defaultValue;
        counts.added += 1;
      }
    }
    for (const tag in had) if (!Object.hasOwn(next, tag)) counts.removed += 1;
    // The new object is the sync's own: the insert takes it without another copy.
    insert.attributes = next;
    counts.synced += 1;
  }
  return counts;
}

/** Asks a question with its default and answers the value given. */
export type AskValue = (prompt: string, defaultValue: string) => string | Promise<string>;

/** The values of each definition of a known block, asked in order; null for an unknown block. */
export async function askAttributeValues(
  blocks: BlockStore,
  blockName: string,
  ask: AskValue,
): Promise<{ blockName: string; attributes: AttributeValues } | null> {
  const block = blocks.get(blockName);
  if (!block) return null;
  const attributes: AttributeValues = {};
  for (const definition of block.attributeDefs) attributes[definition.tag] = await ask(definition.prompt, definition.defaultValue);
  return { blockName, attributes };
}
