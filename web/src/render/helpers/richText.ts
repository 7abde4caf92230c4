// The rich multiline-text model: lines of styled runs and stacked fractions,
// parsed from multiline-text codes, and wrapping that keeps the styles. The
// page's one reading of those codes: plain lines are its runs' texts.
import { gdtSymbol, isGdtFont } from './gdtSymbols';
import { decodeTextCodes, percentCodeAt, unicodeEscapeAt } from './textCodes';

export interface RunStyle {
  colorAci: number | null;
  /** 0xRRGGBB. */
  trueColor: number | null;
  heightFactor: number;
  widthFactor: number;
  font: string | null;
  underline: boolean;
  overline: boolean;
  strike: boolean;
}

export type StackKind = 'bar' | 'tolerance' | 'slash';

export interface Stack {
  num: string;
  den: string;
  kind: StackKind;
}

export interface RichRun {
  text: string;
  style: RunStyle;
  stack?: Stack;
}

export interface RichLine {
  runs: RichRun[];
  text: string;
  advanceEm: number;
}

export const defaultRunStyle = (): RunStyle => ({
  colorAci: null,
  trueColor: null,
  heightFactor: 1,
  widthFactor: 1,
  font: null,
  underline: false,
  overline: false,
  strike: false,
});

export function sameStyle(a: RunStyle, b: RunStyle): boolean {
  return (
    a.colorAci === b.colorAci &&
    a.trueColor === b.trueColor &&
    a.heightFactor === b.heightFactor &&
    a.widthFactor === b.widthFactor &&
    a.font === b.font &&
    a.underline === b.underline &&
    a.overline === b.overline &&
    a.strike === b.strike
  );
}

const NO_BREAK_SPACE = '\u00a0';
const ARGUMENT_CODES = new Set(['A', 'C', 'H', 'W', 'T', 'Q', 'F', 'P']);
const STACK_SEPARATORS: Record<string, StackKind> = { '/': 'bar', '^': 'tolerance', '#': 'slash' };

function makeLine(runs: RichRun[]): RichLine {
  return { runs, text: runs.map((r) => r.text).join(''), advanceEm: 0 };
}

/** Parses multiline text into rich lines; `baseHeight` turns absolute \H heights into factors. */
export function richMTextLines(text: string, baseHeight: number): RichLine[] {
  const lines: RichLine[] = [];
  let runs: RichRun[] = [];
  let style = defaultRunStyle();
  const saved: RunStyle[] = [];
  let buffer = '';

  const closeRun = () => {
    if (buffer !== '') runs.push({ text: buffer, style: { ...style } });
    buffer = '';
  };
  const setStyle = (change: Partial<RunStyle>) => {
    closeRun();
    style = { ...style, ...change };
  };
  const endLine = () => {
    closeRun();
    lines.push(makeLine(runs));
    runs = [];
  };

  let i = 0;
  while (i < text.length) {
    const ch = text[i] as string;
    const next = text[i + 1];
    if (ch === '\n' || ch === '\r') {
      if (ch === '\r' && next === '\n') i += 1;
      endLine();
      i += 1;
      continue;
    }
    if (ch === '{') {
      closeRun();
      saved.push({ ...style });
      i += 1;
      continue;
    }
    if (ch === '}') {
      closeRun();
      style = saved.pop() ?? defaultRunStyle();
      i += 1;
      continue;
    }
    const percent = percentCodeAt(text, i);
    if (percent) {
      // %%u and %%o switch an underline or an overline on or off.
      const code = text[i + 2]?.toLowerCase();
      if (code === 'u') setStyle({ underline: !style.underline });
      else if (code === 'o') setStyle({ overline: !style.overline });
      else buffer += percent.char;
      i += percent.length;
      continue;
    }
    if (ch !== '\\' || next === undefined) {
      buffer += style.font !== null && isGdtFont(style.font) ? gdtSymbol(ch) : ch;
      i += 1;
      continue;
    }
    // \X breaks a dimension's text below its line.
    if (next === 'P' || next === 'X') {
      endLine();
      i += 2;
      continue;
    }
    if (next === '~') {
      buffer += NO_BREAK_SPACE;
      i += 2;
      continue;
    }
    if (next === '\\' || next === '{' || next === '}') {
      buffer += next;
      i += 2;
      continue;
    }
    const escape = unicodeEscapeAt(text, i);
    if (escape) {
      buffer += escape.char;
      i += escape.length;
      continue;
    }
    const end = text.indexOf(';', i + 2);
    if ((next === 'S' || next === 's') && end >= 0) {
      const argument = text.slice(i + 2, end);
      const cut = argument.search(/[/^#]/);
      if (cut < 0) {
        buffer += decodeTextCodes(argument);
      } else {
        closeRun();
        const separator = argument[cut] as string;
        const num = decodeTextCodes(argument.slice(0, cut));
        const den = decodeTextCodes(argument.slice(cut + 1));
        const kind = STACK_SEPARATORS[separator] as StackKind;
        runs.push({ text: num + separator + den, style: { ...style }, stack: { num, den, kind } });
      }
      i = end + 1;
      continue;
    }
    if (ARGUMENT_CODES.has(next.toUpperCase()) && end >= 0) {
      const argument = text.slice(i + 2, end);
      const value = parseFloat(argument);
      if (next === 'c') {
        const v = parseInt(argument, 10);
        if (Number.isFinite(v)) {
          setStyle({ trueColor: (v & 255) * 65536 + ((v >> 8) & 255) * 256 + ((v >> 16) & 255), colorAci: null });
        }
      } else if (next === 'C') {
        const v = parseInt(argument, 10);
        if (Number.isFinite(v)) setStyle({ colorAci: v, trueColor: null });
      } else if (next === 'H' || next === 'h') {
        if (value > 0) {
          const factor = argument.trim().toLowerCase().endsWith('x') ? value : baseHeight > 0 ? value / baseHeight : 1;
          setStyle({ heightFactor: factor });
        }
      } else if (next === 'W' || next === 'w') {
        if (value > 0) setStyle({ widthFactor: value });
      } else if (next === 'F' || next === 'f') {
        const font = argument.trim();
        if (font !== '') setStyle({ font });
      }
      i = end + 1;
      continue;
    }
    const toggles: Record<string, Partial<RunStyle>> = {
      L: { underline: true },
      l: { underline: false },
      O: { overline: true },
      o: { overline: false },
      K: { strike: true },
      k: { strike: false },
    };
    const toggle = toggles[next];
    if (toggle) {
      setStyle(toggle);
    } else {
      // No code: the text as written ("C:\temp").
      buffer += ch + next;
    }
    i += 2;
  }
  endLine();
  return lines;
}

/** True when any run is stacked or styled differently from the default. */
export function isRich(lines: readonly RichLine[]): boolean {
  const plain = defaultRunStyle();
  return lines.some((line) => line.runs.some((run) => run.stack !== undefined || !sameStyle(run.style, plain)));
}

export type RichMeasure = (text: string, style: RunStyle, stack?: Stack) => number;

interface Piece {
  text: string;
  style: RunStyle;
  stack?: Stack;
}

function measurePieces(pieces: readonly Piece[], measure: RichMeasure): number {
  return pieces.reduce((sum, p) => sum + measure(p.text, p.style, p.stack), 0);
}

function toRuns(pieces: readonly Piece[]): RichRun[] {
  const runs: RichRun[] = [];
  for (const piece of pieces) {
    const last = runs[runs.length - 1];
    if (piece.stack) {
      runs.push({ text: piece.text, style: piece.style, stack: piece.stack });
    } else if (last && !last.stack && sameStyle(last.style, piece.style)) {
      last.text += piece.text;
    } else {
      runs.push({ text: piece.text, style: piece.style });
    }
  }
  return runs;
}

function trimTrailingBlanks(pieces: Piece[]): Piece[] {
  let end = pieces.length;
  while (end > 0 && !pieces[end - 1]?.stack && pieces[end - 1]?.text === ' ') end -= 1;
  return pieces.slice(0, end);
}

/** Wraps rich lines to `width` like plain wrapping; words holding a stacked run are never broken. */
export function wrapRich(lines: readonly RichLine[], width: number, measure: RichMeasure): RichLine[] {
  if (!(width > 0)) return lines.slice();
  const out: RichLine[] = [];
  for (const line of lines) {
    const pieces: Piece[] = line.runs.flatMap((run) =>
      run.stack ? [{ ...run }] : Array.from(run.text, (ch) => ({ text: ch, style: run.style })),
    );
    if (measurePieces(pieces, measure) <= width) {
      out.push(line);
      continue;
    }
    const words: Piece[][] = [];
    let word: Piece[] = [];
    for (const piece of pieces) {
      if (!piece.stack && piece.text === ' ') {
        if (word.length > 0) words.push(word);
        word = [];
      } else {
        word.push(piece);
      }
    }
    if (word.length > 0) words.push(word);

    let current: Piece[] = [];
    const emit = (list: Piece[]) => out.push(makeLine(toRuns(trimTrailingBlanks(list))));
    for (const w of words) {
      const blank: Piece[] = current.length > 0 ? [{ text: ' ', style: w[0]?.style ?? defaultRunStyle() }] : [];
      const candidate = [...current, ...blank, ...w];
      if (measurePieces(candidate, measure) <= width) {
        current = candidate;
        continue;
      }
      if (current.length > 0) emit(current);
      if (measurePieces(w, measure) <= width || w.some((p) => p.stack)) {
        current = w;
        continue;
      }
      current = [];
      for (const piece of w) {
        if (current.length > 0 && measurePieces([...current, piece], measure) > width) {
          emit(current);
          current = [];
        }
        current.push(piece);
      }
    }
    emit(current);
  }
  return out.length > 0 ? out : [makeLine([])];
}
