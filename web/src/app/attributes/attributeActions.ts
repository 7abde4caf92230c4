// What the commands and the automation hooks do with the page's blocks and
// inserts: define an attribute, bring inserts in line with their block's
// definitions (ATTSYNC), and ask for the values of a new insert.
import type { AttributeDefinition, BlockStore, ClientBlock } from './BlockStore';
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

/** A block's definitions as a synchronisation applies them: each tag once, in order, with its default. */
interface TargetAttributes {
  readonly tags: readonly string[];
  /** Tag → default, in the definitions' order; each insert's new values start as a copy of it. */
  readonly defaults: Readonly<AttributeValues>;
}

function targetAttributes(block: ClientBlock): TargetAttributes {
  const defaults: AttributeValues = {};
  for (const definition of block.attributeDefs) {
    if (!Object.hasOwn(defaults, definition.tag)) defaults[definition.tag] = definition.defaultValue;
  }
  return { tags: Object.keys(defaults), defaults };
}

/**
 * The values an insert holds once it follows its block's definitions, counted
 * into `counts`. Values already in that form, in that order, are answered as
 * they are: a synchronisation that changes nothing allocates nothing.
 */
function synchronisedValues(had: AttributeValues, target: TargetAttributes, counts: SyncCounts): AttributeValues {
  const { tags, defaults } = target;
  let position = 0;
  let inOrder = true;
  for (const tag in had) {
    if (tag !== tags[position]) inOrder = false;
    if (!Object.hasOwn(defaults, tag)) counts.removed += 1;
    position += 1;
  }
  if (inOrder && position === tags.length) return had;
  // A copy of one object keeps every insert's values in one shape.
  const next = { ...defaults };
  for (const tag of tags) {
    if (Object.hasOwn(had, tag)) next[tag] = had[tag]!;
    else counts.added += 1;
  }
  return next;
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
  const targets = new Map<ClientBlock, TargetAttributes>();
  const chosen = blockName === undefined ? inserts.values() : inserts.getByBlockName(blockName);
  for (const insert of chosen) {
    const block = blocks.get(insert.blockName) ?? fallback;
    if (!block) continue;
    let target = targets.get(block);
    if (!target) {
      target = targetAttributes(block);
      targets.set(block, target);
    }
    insert.attributes = synchronisedValues(insert.attributes, target, counts);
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
