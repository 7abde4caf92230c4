// The structured commands on the page's own blocks, inserts and attribute
// values: define, edit, synchronise, show or hide attributes, and insert a
// block. They act on the block and insert stores the attribute dialog uses.
import { isObject } from '../../values/jsonValues';
import { defineAttribute, syncAttributes } from '../attributes/attributeActions';
import { defineThroughDialog, editThroughDialog } from '../attributes/attributeDialogFlows';
import type { AttributeValues } from '../attributes/InsertStore';
import { BadArgument, booleanArg, failed, requiredNumber, requiredText, textArg, type Answer, type Arguments } from './hookArguments';
import type { HookCommand, HookSource } from './hookSource';

const NO_DIALOG = 'Attribute dialog not available';

function attdef(source: HookSource, args: Arguments): Answer {
  const tag = textArg(args, 'tag');
  if (tag !== undefined && tag.trim() !== '') {
    const prompt = textArg(args, 'prompt') ?? tag;
    const fallback = textArg(args, 'default') ?? '';
    defineAttribute(source.attributes.blocks, { tag, prompt, default: fallback });
    return { success: true, message: `ATTDEF: defined attribute ${tag}`, tag };
  }
  const dialog = source.attributeDialog();
  if (!dialog) return failed(NO_DIALOG);
  defineThroughDialog(dialog, source.attributes.blocks);
  return { success: true, message: 'ATTDEF: attribute definition dialog opened' };
}

/** The selected entities that are client inserts, with their attribute values in order. */
function selectedInserts(source: HookSource) {
  const { inserts } = source.attributes;
  return source.bridge.selectionIds().flatMap((id) => {
    const insert = inserts.get(id);
    return insert ? [insert] : [];
  });
}

function attedit(source: HookSource): Answer {
  const dialog = source.attributeDialog();
  if (!dialog) return failed(NO_DIALOG);
  const targets = selectedInserts(source).map((insert) => ({ id: insert.id, tags: Object.keys(insert.attributes) }));
  const { inserts } = source.attributes;
  const values = targets.flatMap(({ id, tags }) => tags.map((tag) => ({ tag, value: inserts.get(id)!.attributes[tag]! })));
  editThroughDialog(dialog, values, (edited) => {
    // The edited values come back in the order they were shown: insert by insert, key by key.
    let next = 0;
    for (const { id, tags } of targets) {
      const insert = inserts.get(id);
      if (!insert) {
        next += tags.length;
        continue;
      }
      const attributes: AttributeValues = { ...insert.attributes };
      for (const tag of tags) {
        const value = edited[next++];
        if (value !== undefined) attributes[tag] = value.value;
      }
      inserts.update(id, attributes);
    }
    source.zoomExtents();
    source.render();
  });
  return { success: true, message: `ATTEDIT: editing ${values.length} attributes`, count: values.length };
}

function attsync(source: HookSource, args: Arguments): Answer {
  const { blocks, inserts } = source.attributes;
  const counts = syncAttributes(blocks, inserts, textArg(args, 'blockName'));
  source.render();
  return {
    success: true,
    message: `ATTSYNC: synced ${counts.synced} inserts, added ${counts.added} attrs, removed ${counts.removed} attrs`,
    ...counts,
  };
}

function attvisible(source: HookSource, args: Arguments): Answer {
  const flag = source.attributes.visibility;
  const given = booleanArg(args, 'visible');
  let message: string;
  if (given === undefined) {
    message = `ATTVISIBLE: toggled to ${flag.toggle()}`;
  } else {
    flag.set(given);
    message = given ? 'ATTVISIBLE: attributes shown' : 'ATTVISIBLE: attributes hidden';
  }
  source.render();
  return { success: true, message, visible: flag.isVisible() };
}

function attributeValues(given: unknown): AttributeValues | undefined {
  if (given === undefined || given === null) return undefined;
  if (!isObject(given)) throw new BadArgument('attributes must be an object of tag → value');
  const values: AttributeValues = {};
  for (const [tag, value] of Object.entries(given)) {
    if (typeof value !== 'string' && typeof value !== 'number' && typeof value !== 'boolean') throw new BadArgument(`attribute ${tag} must be a text`);
    values[tag] = String(value);
  }
  return values;
}

function insert(source: HookSource, args: Arguments): Answer {
  const blockName = requiredText(args, 'blockName');
  const x = requiredNumber(args, 'x');
  const y = requiredNumber(args, 'y');
  const given = attributeValues(args.attributes);
  const block = source.attributes.blocks.getOrCreate(blockName);
  const attributes = given ?? Object.fromEntries(block.attributeDefs.map((definition) => [definition.tag, definition.defaultValue]));
  const made = source.attributes.inserts.add(blockName, x, y, attributes);
  source.render();
  return {
    success: true,
    message: `INSERT: block ${blockName} at (${x}, ${y})`,
    blockName,
    x,
    y,
    insertId: made.id,
    attributes: { ...made.attributes },
    hasAttributes: Object.keys(made.attributes).length > 0,
  };
}

export const ATTRIBUTE_HOOKS: Record<string, HookCommand> = {
  ATTDEF: attdef,
  ATTEDIT: attedit,
  ATTSYNC: attsync,
  ATTVISIBLE: attvisible,
  INSERT: insert,
};
