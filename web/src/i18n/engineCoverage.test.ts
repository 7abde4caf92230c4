// Every Chinese text the engine's sources can answer with has its English:
// each string literal of the engine (adjacent literals joined, format fields
// read as "{}"), line by line, is a whole entry of the engine's table or a
// piece of one of its patterns. The page-side stand-ins of the engine bridge
// are read the same way. Left out: the engine's command descriptions (the
// page lists its own catalogue), the DWG capability tables (the page prints
// its own) and comments.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';
import { ENGINE_AREAS, ENGINE_TRANSLATIONS } from './engine';
import { TRANSLATIONS } from './translations';

const ROOT = join(__dirname, '..', '..', '..');
const ENGINE_DIRS = ['cad-command', 'cad-core', 'cad-geom', 'cad-lisp', 'cad-snap', 'cad-render', 'cad-render-webgl', 'cad-io-dxf', 'cad-io-dwg', join('packages', 'cad-wasm')];
const SKIPPED_DIRS = new Set(['tests', 'dist', 'node_modules']);
const NOT_SHOWN = ['builtin_commands.cpp', 'dwg_capability.cpp'];
const CJK = /[\u4e00-\u9fff]/;

function engineFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return SKIPPED_DIRS.has(name) ? [] : engineFiles(path);
    return /\.(cpp|h)$/.test(name) && !NOT_SHOWN.includes(name) ? [path] : [];
  });
}

const UNESCAPE: Record<string, string> = { n: '\n', t: '\t', '"': '"', "'": "'", '\\': '\\' };

/** The string literals of C++ source, comments skipped, adjacent literals joined. */
export function cppLiterals(source: string): string[] {
  const found: string[] = [];
  let joinNext = false;
  /** The text of the quoted literal starting at `start`, and the index after it. */
  const quoted = (start: number, quote: string): [string, number] => {
    let text = '';
    let i = start + 1;
    while (i < source.length && source[i] !== quote) {
      if (source[i] === '\\') {
        text += UNESCAPE[source[i + 1]!] ?? source[i + 1];
        i += 2;
      } else text += source[i++];
    }
    return [text, i + 1];
  };
  let i = 0;
  while (i < source.length) {
    const c = source[i]!;
    if (source.startsWith('//', i)) {
      const end = source.indexOf('\n', i);
      i = end < 0 ? source.length : end;
    } else if (source.startsWith('/*', i)) {
      const end = source.indexOf('*/', i + 2);
      i = end < 0 ? source.length : end + 2;
    } else if (c === "'") {
      i = quoted(i, "'")[1];
      joinNext = false;
    } else if (c === '"') {
      const [text, next] = quoted(i, '"');
      if (joinNext) found[found.length - 1] += text;
      else found.push(text);
      joinNext = true;
      i = next;
    } else {
      if (!/\s/.test(c)) joinNext = false;
      i++;
    }
  }
  return found;
}

/** Format fields read as "{}", doubled braces as one. */
const asPattern = (text: string): string => text.replace(/\{[^{}]*\}/g, '{}').replace(/\{\{/g, '{').replace(/\}\}/g, '}');

function pageStandIns(): string[] {
  const dir = join(__dirname, '..', 'bridge');
  return readdirSync(dir)
    .filter((name) => name.endsWith('.ts') && !name.endsWith('.test.ts'))
    .flatMap((name) => {
      const file = ts.createSourceFile(name, readFileSync(join(dir, name), 'utf8'), ts.ScriptTarget.ES2022, true);
      const texts: string[] = [];
      const visit = (node: ts.Node): void => {
        if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) texts.push(node.text);
        else if (ts.isTemplateExpression(node)) texts.push([node.head.text, ...node.templateSpans.map((span) => span.literal.text)].join('{}'));
        node.forEachChild(visit);
      };
      visit(file);
      return texts.map((text) => `bridge/${name}: ${text}`);
    });
}

const keys = [...Object.keys(ENGINE_TRANSLATIONS), ...Object.keys(TRANSLATIONS)].map((key) => key.replace(/\{\*\}/g, '{}'));
const exactKeys = new Set(keys);
const patternKeys = keys.filter((key) => key.includes('{}'));
/** A line of an engine text is a whole entry, or a literal piece of a pattern. */
const covered = (line: string): boolean => exactKeys.has(line) || patternKeys.some((key) => key.includes(line));

describe("the English table of the engine's texts", () => {
  const engineTexts = ENGINE_DIRS.flatMap((dir) => engineFiles(join(ROOT, dir))).flatMap((path) =>
    cppLiterals(readFileSync(path, 'utf8'))
      .filter((text) => CJK.test(text))
      .map((text) => `${relative(ROOT, path)}: ${asPattern(text)}`),
  );
  const all = [...engineTexts, ...pageStandIns().filter((text) => CJK.test(text))];

  it('reads the literals of C++ source, joined, escaped and without comments', () => {
    const source = '// "注释"\nf("指定" "起点", \'"\', "a\\"b\\n"); /* "块" */ g("甲");';
    expect(cppLiterals(source)).toEqual(['指定起点', 'a"b\n', '甲']);
  });

  it("finds the engine's texts to check", () => {
    expect(engineTexts.some((text) => text.endsWith(': 半径必须为正数'))).toBe(true);
    expect(engineTexts.some((text) => text.endsWith(': 指定第一个角点或 [多边形(P)/边框(F)]（当前={} 边框={}）:'))).toBe(true);
  });

  it('has an entry for every Chinese text the engine and its page-side stand-ins answer with', () => {
    const missing = all.filter((where) => {
      const text = where.slice(where.indexOf(': ') + 2);
      return text.split('\n').some((line) => CJK.test(line) && !covered(line));
    });
    expect(missing, `engine texts without an English entry:\n${missing.join('\n')}`).toEqual([]);
  });

  it('keys only Chinese texts, each with an English text without Chinese and with as many values', () => {
    const bad = Object.entries(ENGINE_TRANSLATIONS).filter(([key, value]) => {
      const slots = (key.match(/\{\*?\}/g) ?? []).length;
      const englishSlots = (value.match(/\{\d*\}/g) ?? []).length;
      return !CJK.test(key) || value.trim() === '' || CJK.test(value) || slots !== englishSlots;
    });
    expect(bad).toEqual([]);
  });

  // The engine's table is consulted before the page's, whose pieces may read
  // differently in their own places.
  it('gives a text shared by two areas the same English in both', () => {
    const seen = new Map<string, string>();
    const clashes: string[] = [];
    for (const table of Object.values(ENGINE_AREAS)) {
      for (const [key, value] of Object.entries(table)) {
        const other = seen.get(key);
        if (other !== undefined && other !== value) clashes.push(`${key}: ${other} / ${value}`);
        seen.set(key, value);
      }
    }
    expect(clashes).toEqual([]);
  });
});
