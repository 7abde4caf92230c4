// The attribute dialog wired to the page's stores: the define mode stores its
// definitions in the current block only when the user confirms with "确定"
// (and hands them to the drawing, which saves them), and the edit mode hands
// the edited values to whoever opened it.
import type { AttributeDialog, AttributeValue, DialogDefinition } from '../../ui/dialogs/AttributeDialog';
import { defineAttribute } from './attributeActions';
import type { BlockStore } from './BlockStore';

/** The attribute dialog as the controller and the automation hooks use it. */
export type AttributeDialogPort = Pick<AttributeDialog, 'showDefine' | 'showEdit' | 'onClose' | 'onSave' | 'getDefinitions' | 'close'>;

/** Takes the confirmed definitions into the drawing, as definitions of the named block. */
export type DrawingDefinitions = (block: string, definitions: readonly DialogDefinition[]) => void;

/**
 * Opens the define mode; on "确定" its definitions go to the block store's
 * current block and, through `toDrawing`, into the drawing.
 */
export function defineThroughDialog(dialog: AttributeDialogPort, blocks: BlockStore, toDrawing?: DrawingDefinitions): void {
  dialog.onSave(null);
  dialog.onClose((accepted) => {
    if (!accepted) return;
    const definitions = dialog.getDefinitions();
    for (const definition of definitions) defineAttribute(blocks, definition);
    if (definitions.length > 0) toDrawing?.(blocks.getCurrentBlockName(), definitions);
  });
  dialog.showDefine();
}

/** Opens the edit mode with the values; "保存" hands the edited values to `saved` (nothing is stored without it). */
export function editThroughDialog(
  dialog: AttributeDialogPort,
  values: readonly AttributeValue[],
  saved: ((values: AttributeValue[]) => void) | null,
): void {
  dialog.onClose(null);
  dialog.onSave(saved);
  dialog.showEdit(values);
}
