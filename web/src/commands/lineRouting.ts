// Where an entered command line goes: a pending purge confirmation, LISP, an
// empty line (Enter), a pending ZOOM option, input for the active command, a
// refusal that keeps the active command, or the dispatcher. The decision is kept apart from its effects so each rule is
// read in one place; the router (commandLineRouter.ts) carries it out.
import type { EngineResult } from '../bridge/types';
import { commandActive } from '../input/inputPorts';
import { optionAnswer } from './typedOptions';

const NUMBER = '-?\\d+(?:\\.\\d+)?';
const NUMBER_LINE = new RegExp(`^${NUMBER}$`);
const POINT = new RegExp(`^(@?)(?:\\((${NUMBER})(?:,|，|\\s)(${NUMBER})\\)|(${NUMBER})(?:,|，|\\s)(${NUMBER}))$`);
const THREE_OR_MORE = new RegExp(`^${NUMBER}(?:\\s*,\\s*${NUMBER}){2,}$`);
/** Commands whose every answer is text, whatever it looks like. */
const TEXT_COMMANDS = new Set(['TEXT', 'MTEXT', '-TEXT', 'DDEDIT']);
export const ZOOM_OPTIONS = new Set(['A', 'ALL', 'E', 'EXTENTS', 'W', 'WINDOW', 'P', 'PREVIOUS', 'C', 'CENTER', 'S', 'SCALE', 'IN', 'OUT']);

export interface TypedPoint {
  x: number;
  y: number;
  /** Begins with the at sign: relative to the last point. */
  relative: boolean;
  /** The point as the engine reads it ("3,4" or "@3,4"), with the numbers as typed. */
  engineText: string;
}

/**
 * A point typed as x and y separated by one comma, one full-width comma or one
 * white-space character, perhaps after an at sign and perhaps in round
 * brackets; anything else is none.
 */
export function parseTypedPoint(text: string): TypedPoint | null {
  const m = POINT.exec(text);
  if (!m) return null;
  const xs = m[2] ?? m[4] ?? '';
  const ys = m[3] ?? m[5] ?? '';
  const relative = m[1] === '@';
  return { x: Number(xs), y: Number(ys), relative, engineText: `${relative ? '@' : ''}${xs},${ys}` };
}

export function parseCoord(text: string): { x: number; y: number } | null {
  const point = parseTypedPoint(text);
  return point ? { x: point.x, y: point.y } : null;
}

export const isPlainNumber = (text: string): boolean => NUMBER_LINE.test(text);

export interface LineSituation {
  purgePending: boolean;
  lispMode: boolean;
  zoomOptionPending: boolean;
  /** One of the page's own picks (DIST, ID, ZOOM W) waits for a point. */
  pickPending: boolean;
  /** The engine's command state. */
  state: EngineResult;
}

export type Route =
  | { kind: 'purge'; confirmed: boolean }
  | { kind: 'lisp'; text: string }
  | { kind: 'enter' }
  | { kind: 'zoom-exit' }
  | { kind: 'zoom'; line: string }
  | { kind: 'zoom-invalid'; word: string }
  | { kind: 'input'; text: string }
  | { kind: 'pick'; point: TypedPoint }
  /** A word the running command's prompt does not take: the command and what it collected stay. */
  | { kind: 'refuse'; line: string }
  | { kind: 'dispatch'; line: string };

/** The point of a line for the command: the whole line, or the first word alone. */
function pointOf(first: string, rest: readonly string[], line: string): TypedPoint | null {
  return parseTypedPoint(rest.length === 0 ? first : line);
}

/** Whether the running command takes the line as typed text. */
function commandTakes(first: string, rest: readonly string[], line: string, state: EngineResult): boolean {
  if (first.startsWith('@') || pointOf(first, rest, line) || isPlainNumber(first)) return true;
  if (state.requiresInput === true || TEXT_COMMANDS.has(String(state.command ?? '').toUpperCase())) return true;
  if (Array.isArray(state.options) && state.options.length > 0) return true;
  return THREE_OR_MORE.test(line);
}

export function routeLine(first: string, rest: readonly string[], situation: LineSituation): Route {
  const line = [first, ...rest].join(' ').trim();
  if (situation.purgePending) {
    const word = first.toUpperCase();
    return { kind: 'purge', confirmed: word === 'Y' || word === 'YES' };
  }
  const running = commandActive(situation.state);
  // A bare pair of numbers is never a LISP form, so "(3 4)" during a command
  // is a point before it could be taken for LISP.
  const point = running ? pointOf(first, rest, line) : null;
  if (point) return { kind: 'input', text: point.engineText };
  const picked = !running && situation.pickPending ? pointOf(first, rest, line) : null;
  if (picked) return { kind: 'pick', point: picked };
  const lispExit = situation.lispMode && rest.length === 0 && first.toUpperCase() === 'LISP';
  if (!lispExit && (situation.lispMode || first.startsWith('(') || line.startsWith('('))) return { kind: 'lisp', text: line };
  if (line === '') return situation.zoomOptionPending ? { kind: 'zoom-exit' } : { kind: 'enter' };
  if (situation.zoomOptionPending) {
    const option = first.toUpperCase();
    if (ZOOM_OPTIONS.has(option)) return { kind: 'zoom', line: ['ZOOM', option, ...rest].join(' ') };
    if (/^\d+(?:\.\d+)?$/.test(first)) return { kind: 'zoom', line: `ZOOM S ${first}` };
    return { kind: 'zoom-invalid', word: first };
  }
  if (running) {
    // An option named as the page shows it (its key, or its label in either
    // language) goes as the text the command takes for it.
    const option = optionAnswer(line, situation.state);
    if (option !== null) return { kind: 'input', text: option };
    // Any other word, another command's name or option among them, would
    // drop the command and its points: only Escape leaves a command.
    return commandTakes(first, rest, line, situation.state) ? { kind: 'input', text: line } : { kind: 'refuse', line };
  }
  return { kind: 'dispatch', line };
}
