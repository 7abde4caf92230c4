import { afterEach, describe, expect, it } from 'vitest';
import { chooseLocale, getLocale, setLocale } from './locale';
import { t, tRawHtml, tr } from './translate';

const stored = (value: string | null) => () => value;
const failing = () => {
  throw new Error('storage disabled');
};

describe('choice of the locale at load', () => {
  it.each([
    ['stored en wins over lang=zh', stored('en'), '?lang=zh', 'en'],
    ['stored zh-CN wins over lang=en', stored('zh-CN'), '?lang=en', 'zh-CN'],
    ['lang=en with nothing stored', stored(null), '?lang=en', 'en'],
    ['lang=zh with nothing stored', stored(null), '?lang=zh', 'zh-CN'],
    ['lang=zh-CN with nothing stored', stored(null), '?x=1&lang=zh-CN', 'zh-CN'],
    ['lang=fr is ignored', stored(null), '?lang=fr', 'zh-CN'],
    ['an unknown stored value is ignored', stored('fr'), '?lang=en', 'en'],
    ['failing storage falls back to the address', failing, '?lang=en', 'en'],
    ['no storage and no address', stored(null), '', 'zh-CN'],
  ] as const)('%s', (_name, read, search, expected) => {
    expect(chooseLocale(read, () => search)).toBe(expected);
  });

  it('the page in Node, with neither storage nor address, starts in Chinese', () => {
    expect(getLocale()).toBe('zh-CN');
  });
});

describe('switching the language', () => {
  afterEach(() => {
    setLocale('zh-CN', false);
    delete (globalThis as { __VANTREL__?: unknown }).__VANTREL__;
  });

  it('tells the desktop host, without waiting and ignoring its refusal', () => {
    const sent: unknown[] = [];
    (globalThis as { __VANTREL__?: unknown }).__VANTREL__ = {
      core: { invoke: (command: string, args: unknown) => (sent.push([command, args]), Promise.reject(new Error('no menu'))) },
    };
    setLocale('en', false);
    expect(getLocale()).toBe('en');
    expect(sent).toEqual([['set_app_locale', { locale: 'en' }]]);
  });

  it('switches for this load in a browser without a host or storage', () => {
    setLocale('en', false);
    expect(tr('开')).toBe('On');
  });
});

describe('lookups', () => {
  afterEach(() => setLocale('zh-CN', false));

  it('return the source text in Chinese and the table entry in English', () => {
    expect(tr('确定')).toBe('确定');
    setLocale('en', false);
    expect(tr('确定')).toBe('OK');
    expect(tr('文件(F)')).toBe('File');
    expect(tr('视口列表:\n')).toBe('Viewport list:\n');
  });

  it('leave a text without an entry in Chinese', () => {
    setLocale('en', false);
    expect(tr('没有这个条目')).toBe('没有这个条目');
  });

  it('translate the literal pieces of a template and insert the values as they are', () => {
    setLocale('en', false);
    expect(t`已恢复 ${3} 条自定义别名`).toBe('Restored 3 custom aliases');
    expect(t`已恢复 ${'关'} 条自定义别名`).toBe('Restored 关 custom aliases');
    expect(t('关')).toBe('Off');
  });

  it('replace a longer markup key before a shorter key inside it', () => {
    expect(tRawHtml('<b>关于 Quillmar</b>')).toBe('<b>关于 Quillmar</b>');
    setLocale('en', false);
    expect(tRawHtml('<b>关于 Quillmar</b><i>关</i>')).toBe('<b>About Quillmar</b><i>Off</i>');
    expect(tRawHtml('<span>命令:</span>|命令: x')).toBe('<span>Command:</span>|Command: x');
  });
});
