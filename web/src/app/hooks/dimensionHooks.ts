// The structured commands on dimensions: the dimension style variables and
// presets, the page's linear and aligned dimensions, and the text edits of
// DIMEDIT on a page dimension or on one the engine alone holds.
import { DimStyleManager } from '../../ui/dialogs/DimStyleManager';
import { finiteNumber, isObject } from '../../values/jsonValues';
import { failed, numberArg, requiredNumber, requiredText, textArg, type Answer, type Arguments } from './hookArguments';
import type { HookCommand, HookSource } from './hookSource';

const PRESETS = new DimStyleManager();

const errorText = (error: unknown): string => (error instanceof Error ? error.message : String(error));

function setVariable(source: HookSource, name: string, value: string | number): void {
  try {
    source.bridge.setSysvar(name, String(value));
  } catch {
    // a refused value leaves the variable as it was
  }
}

function dimstyle(source: HookSource, args: Arguments): Answer {
  // Every argument is read before any variable changes.
  const dimscale = numberArg(args, 'dimscale');
  const dimtxt = numberArg(args, 'dimtxt');
  const textHeight = numberArg(args, 'textHeight');
  const arrowSize = numberArg(args, 'arrowSize');
  const name = textArg(args, 'name');
  const preset = textArg(args, 'preset');

  if (dimscale !== undefined) setVariable(source, 'DIMSCALE', dimscale);
  if (dimtxt !== undefined) setVariable(source, 'DIMTXT', dimtxt);
  if (name !== undefined) setVariable(source, 'DIMSTYLE', name);
  if (textHeight !== undefined) setVariable(source, 'DIMTXT', textHeight);
  if (arrowSize !== undefined) setVariable(source, 'DIMASZ', arrowSize);
  source.render();
  if (preset !== undefined) {
    const style = PRESETS.getPreset(preset);
    if (style) {
      setVariable(source, 'DIMSCALE', style.dimscale);
      setVariable(source, 'DIMTXT', style.dimtxt);
      setVariable(source, 'DIMASZ', style.dimasz);
    }
    return { success: true, message: `DIMSTYLE: applied preset ${preset}`, preset };
  }
  source.openDimStyleDialog();
  return {
    success: true,
    message: 'DIMSTYLE: dimension style dialog opened',
    style: {
      dimscale: source.bridge.getSysvarNumber('DIMSCALE') ?? 1,
      dimtxt: source.bridge.getSysvarNumber('DIMTXT') ?? 2.5,
    },
  };
}

function clientDimension(kind: 'DIMLINEAR' | 'DIMALIGNED'): HookCommand {
  return (source, args) => {
    const x1 = requiredNumber(args, 'x1');
    const y1 = requiredNumber(args, 'y1');
    const x2 = requiredNumber(args, 'x2');
    const y2 = requiredNumber(args, 'y2');
    const offsetX = numberArg(args, 'offsetX', 0);
    const offsetY = numberArg(args, 'offsetY', 0);
    try {
      const { bridge } = source;
      const result = kind === 'DIMLINEAR' ? bridge.dimLinear(x1, y1, x2, y2, offsetX, offsetY) : bridge.dimAligned(x1, y1, x2, y2, offsetX, offsetY);
      source.render();
      const made = kind === 'DIMLINEAR' ? 'created dimension' : 'created aligned dimension';
      return { success: result.status === 'ok', message: `${kind}: ${made} from (${x1},${y1}) to (${x2},${y2})` };
    } catch (error) {
      return failed(`${kind} failed: ${errorText(error)}`);
    }
  };
}

/** A definition point of the dimension, from the record or its geometry. */
function definitionPoint(record: Record<string, unknown>, key: 'p1' | 'p2'): { x: number; y: number } | null {
  const geometry = isObject(record.geometry) ? record.geometry : {};
  const value = record[key] ?? geometry[key];
  const [x, y] = Array.isArray(value) ? value : isObject(value) ? [value.x, value.y] : [];
  const point = { x: finiteNumber(x), y: finiteNumber(y) };
  return point.x === null || point.y === null ? null : { x: point.x, y: point.y };
}

type Edit = { fields: Record<string, unknown>; key: string; value: string } | Answer;

/** What a mode changes: the page dimension's fields and the one engine property sent. */
function dimeditChange(mode: string, record: Record<string, unknown>, args: Arguments): Edit {
  switch (mode.toUpperCase()) {
    case 'HOME': {
      const p1 = definitionPoint(record, 'p1');
      const p2 = definitionPoint(record, 'p2');
      if (!p1 || !p2) return failed('DIMEDIT failed: the dimension has no definition points');
      const textPoint = { x: (p1.x + p2.x) / 2, y: (p1.y + p2.y) / 2 };
      return { fields: { textPoint }, key: 'textPoint', value: JSON.stringify(textPoint) };
    }
    case 'NEW': {
      const newText = textArg(args, 'newText');
      if (newText === undefined) return failed('newText required for mode=New');
      return { fields: { customText: newText, text: newText }, key: 'customText', value: newText };
    }
    case 'ROTATE': {
      if (args.rotation === undefined || args.rotation === null) return failed('rotation required for mode=Rotate');
      const rotation = requiredNumber(args, 'rotation');
      return { fields: { textRotation: rotation }, key: 'textRotation', value: String(rotation) };
    }
    default:
      return failed(`Unknown mode: ${mode}`);
  }
}

function dimedit(source: HookSource, args: Arguments): Answer {
  const mode = textArg(args, 'mode') ?? 'Home';
  const id = requiredText(args, 'dimensionId');
  const { bridge } = source;
  try {
    const client = bridge.getFrontendDimension(id);
    const record = client ?? bridge.displayList().find((entry) => entry.id === id && entry.type === 'Dimension');
    if (!record) return failed('Dimension not found');
    const edit = dimeditChange(mode, record as Record<string, unknown>, args);
    if (!('key' in edit)) return edit;
    const { fields, key, value } = edit as { fields: Record<string, unknown>; key: string; value: string };
    if (client) bridge.updateFrontendDimension(id, fields);
    const answer = bridge.setEntityProperty(id, key, value);
    // A page dimension keeps the edit itself; one the engine alone holds changed only if the engine says so.
    if (!client && answer.status !== 'ok') {
      const reason = typeof answer.message === 'string' ? answer.message : typeof answer.error === 'string' ? answer.error : 'refused';
      return failed(`DIMEDIT failed: ${reason}`);
    }
    source.render();
    return { success: true, message: `DIMEDIT: ${mode} applied to ${id}` };
  } catch (error) {
    return failed(`DIMEDIT failed: ${errorText(error)}`);
  }
}

export const DIMENSION_HOOKS: Record<string, HookCommand> = {
  DIMSTYLE: dimstyle,
  DIMLINEAR: clientDimension('DIMLINEAR'),
  DIMALIGNED: clientDimension('DIMALIGNED'),
  DIMEDIT: dimedit,
};
