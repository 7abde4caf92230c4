// Every Chinese text the page's own parts can show must have an English entry.
// The texts are read from the sources: string literals, literal pieces of
// templates and JSX text. The engine bridge is left out: its page-side
// answers stand in for the engine's and are checked with the engine's texts
// against the engine's table; so are the automation hooks' answers, which
// scripts compare as fixed texts and the page never shows, and the tables.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';
import { TRANSLATIONS } from './translations';

const SRC = join(__dirname, '..');
const LEFT_OUT = ['bridge', 'testing', join('app', 'hooks'), join('i18n', 'translations.ts'), join('i18n', 'engine')];
const CJK = /[\u4e00-\u9fff]/;
/** A language's name is shown in that language whatever the page's locale. */
const OWN_LANGUAGE_NAMES = ['简体中文'];
/** The information tables' document lines name files and are shown as written in both languages. */
const DOCUMENT_LINE = /^文档: \.kernel-maturity\/[A-Z_]+\.md$/;

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (LEFT_OUT.some((skip) => relative(SRC, path) === skip)) return [];
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

function chineseTexts(path: string): string[] {
  const file = ts.createSourceFile(path, readFileSync(path, 'utf8'), ts.ScriptTarget.ES2022, true, path.endsWith('x') ? ts.ScriptKind.TSX : ts.ScriptKind.TS);
  const found: string[] = [];
  const visit = (node: ts.Node): void => {
    if (ts.isStringLiteral(node) || ts.isNoSubstitutionTemplateLiteral(node)) found.push(node.text);
    else if (ts.isTemplateHead(node) || ts.isTemplateMiddle(node) || ts.isTemplateTail(node)) found.push(node.text);
    else if (ts.isJsxText(node)) found.push(node.text.trim());
    node.forEachChild(visit);
  };
  visit(file);
  return found.flatMap(markupTexts).filter((text) => CJK.test(text));
}

/** Markup is translated text by text: its element texts and attribute values. */
function markupTexts(text: string): string[] {
  if (!/<[a-z/]|="/i.test(text)) return [text];
  const texts = [...text.matchAll(/>([^<>]+)</g), ...text.matchAll(/="([^"]*)"/g)].map((m) => m[1] ?? '');
  return texts.length > 0 ? texts : [text];
}

describe('the English table', () => {
  const texts = sourceFiles(SRC).flatMap((path) => chineseTexts(path).map((text) => ({ path: relative(SRC, path), text })));

  it('finds the page texts to check', () => {
    expect(texts.map((x) => x.text)).toContain('Quillmar 引擎就绪。输入命令或点击工具栏开始绘图。');
  });

  it('has an entry for every Chinese text in the page sources', () => {
    const missing = texts.filter(({ text }) => !(text in TRANSLATIONS) && !OWN_LANGUAGE_NAMES.includes(text) && !DOCUMENT_LINE.test(text)).map(({ path, text }) => `${path}: ${JSON.stringify(text)}`);
    expect(missing, `texts without an English entry:\n${missing.join('\n')}`).toEqual([]);
  });

  it('keys only Chinese texts, each with a non-empty English text without Chinese', () => {
    const bad = Object.entries(TRANSLATIONS).filter(([key, value]) => !CJK.test(key) || value.trim() === '' || CJK.test(value));
    expect(bad).toEqual([]);
  });
});
