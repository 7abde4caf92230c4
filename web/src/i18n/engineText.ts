// English for the texts the engine answers with: prompts, their option
// labels, messages and information lines. The engine writes Chinese and
// builds many texts with values in them, so a text is looked up whole, then
// against the patterns of the engine's table ("{}" stands for a value), then
// line by line. Values are written back as they came (names, contents and
// numbers are the user's), except in the "{*}" places of a pattern, which
// hold one of the engine's own words ("是", "开", a mode's name) and are
// looked up themselves.
import { ENGINE_TRANSLATIONS } from './engine';
import { getLocale } from './locale';
import { TRANSLATIONS } from './translations';

const CJK = /[\u4e00-\u9fff]/;
/** A value's place in a pattern's source text: verbatim, or one of the engine's words. */
const SLOT = /\{\*?\}/g;
const HAS_SLOT = /\{\*?\}/;
/** A value's place in the English text: the next value, or the n-th (from 1). */
const ENGLISH_SLOT = /\{(\d*)\}/g;

interface Pattern {
  matcher: RegExp;
  /** Per value: whether it is one of the engine's words, looked up itself. */
  words: boolean[];
  english: string;
  /** The length of the source text without its slots: longer patterns are tried first. */
  weight: number;
}

const escapeRegExp = (text: string): string => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** A source text with slots as an anchored expression, each value captured; a value never spans a line break. */
export function patternOf(source: string, english: string): Pattern {
  const pieces = source.split(SLOT);
  const words = [...source.matchAll(SLOT)].map((m) => m[0] === '{*}');
  return {
    matcher: new RegExp(`^${pieces.map(escapeRegExp).join('(.*?)')}$`),
    words,
    english,
    weight: pieces.join('').length,
  };
}

let compiled: Pattern[] | null = null;

function patterns(): Pattern[] {
  compiled ??= Object.entries(ENGINE_TRANSLATIONS)
    .filter(([source]) => HAS_SLOT.test(source))
    .map(([source, english]) => patternOf(source, english))
    .sort((a, b) => b.weight - a.weight);
  return compiled;
}

/** The English of one of the engine's whole texts, or null. */
function exactEnglish(text: string): string | null {
  if (Object.hasOwn(ENGINE_TRANSLATIONS, text)) return ENGINE_TRANSLATIONS[text]!;
  return Object.hasOwn(TRANSLATIONS, text) ? TRANSLATIONS[text]! : null;
}

/** The English text with the values put in their places. */
export function fillPattern(pattern: Pattern, values: readonly string[]): string {
  const shown = values.map((value, i) => (pattern.words[i] ? (exactEnglish(value) ?? value) : value));
  let next = 0;
  return pattern.english.replace(ENGLISH_SLOT, (_slot, index: string) => shown[index === '' ? next++ : Number(index) - 1] ?? '');
}

function wholeEnglish(text: string): string | null {
  const exact = exactEnglish(text);
  if (exact !== null) return exact;
  for (const pattern of patterns()) {
    const match = pattern.matcher.exec(text);
    if (match) return fillPattern(pattern, match.slice(1));
  }
  return null;
}

/** A text the engine answered with, in the page's language. */
export function engineText(text: string): string {
  if (getLocale() === 'zh-CN' || !CJK.test(text)) return text;
  return wholeEnglish(text) ?? text.split('\n').map((line) => (CJK.test(line) ? (wholeEnglish(line) ?? line) : line)).join('\n');
}

/** Option labels of a prompt, each in the page's language. */
export const engineTexts = (texts: readonly string[]): string[] => texts.map(engineText);
