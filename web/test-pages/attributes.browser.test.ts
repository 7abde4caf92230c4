// Attributes along the user's path on the built page in headless Chromium
// against the real engine, with real clicks and keys: definitions made in
// the ATTDEF dialog, a block made of them by BLOCK, a reference placed by
// INSERT answering its attribute prompts, the drawing saved, reopened with
// the values shown, and the saved file read by ezdxf (python3-ezdxf; that
// check is skipped where it is missing).
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { click, drawingPages, type Drawing } from './drawingPage';

const openDrawing = drawingPages();
const EZDXF_ATTRIBUTES = join(__dirname, '..', '..', 'cad-io-dxf', 'tests', 'interop', 'ezdxf_attributes.py');
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';

type Shown = { id: string; type: string; text?: unknown };
type PageHooks = { bridge: { displayList(): Shown[]; commandState(): { status: string } } };
const hooks = <T,>(d: Drawing, fn: (h: PageHooks) => T): Promise<T> => d.run(fn as never);

/** The attribute values the page shows as "TAG=value", sorted (attribute records are named "attrib-<reference>-<tag>"). */
async function shownAttributes(d: Drawing): Promise<string[]> {
  const records = await hooks(d, (h) => h.bridge.displayList().filter((r) => r.id.startsWith('attrib-')).map((r) => [r.id, r.text]));
  return records.map(([id, text]) => `${String(id).slice(String(id).lastIndexOf('-') + 1)}=${String(text)}`).sort();
}

async function waitForLine(d: Drawing, start: string): Promise<void> {
  await d.page.waitForFunction(
    (text) => [...document.querySelectorAll('#command-history .command-output-item')].some((item) => item.textContent?.startsWith(text)),
    start,
  );
}

describe('attributes made on the page', () => {
  it('ATTDEF, BLOCK and INSERT answering the prompts make a reference whose values survive save and reopen', async () => {
    const d = await openDrawing();
    const { page } = d;
    await d.enter('ATTDEF');
    await page.waitForSelector('.attribute-dialog[role="dialog"]');
    for (const [tag, prompt, value] of [['title', 'Drawing title', 'Plan'], ['no', 'Sheet number', '1']]) {
      await page.click('.attr-tag');
      await page.keyboard.type(tag!);
      await page.click('.attr-prompt');
      await page.keyboard.type(prompt!);
      await page.click('.attr-default');
      await page.keyboard.type(value!);
      await page.click('.attr-add');
    }
    await page.click('.attr-ok');
    // The definitions are in the drawing: the tags show where they were put,
    // the first at the origin and the second a line (1.5 text heights) below.
    const tags = await hooks(d, (h) => h.bridge.displayList().filter((r) => r.type === 'AttDef').map((r) => (r as { tag?: unknown }).tag));
    expect(tags).toEqual(['TITLE', 'NO']);

    // BLOCK: the base point, then a click on each definition's text, then a right click.
    await d.enter('BLOCK');
    await click(d, d.at(-5, -10));
    await click(d, d.at(1, 1));
    await click(d, d.at(1, -2.5));
    await click(d, d.at(1, 1), { button: 'right' });
    expect(await hooks(d, (h) => h.bridge.commandState().status)).toBe('idle');

    await d.enter('INSERT');
    await click(d, d.at(40, 0));
    expect(await d.prompt()).toContain('Drawing title <Plan>');
    await d.enter('Ground floor');
    expect(await d.prompt()).toContain('Sheet number <1>');
    await d.enter('');
    expect(await hooks(d, (h) => h.bridge.commandState().status)).toBe('idle');
    // BLOCK's own reference at the base point shows the defaults.
    const shown = ['NO=1', 'NO=1', 'TITLE=Ground floor', 'TITLE=Plan'];
    expect(await shownAttributes(d)).toEqual(shown);

    const download = page.waitForEvent('download');
    await d.enter('SAVEAS');
    const saved = (await (await download).path())!;
    const text = readFileSync(saved, 'utf8');

    const read = spawnSync('/usr/bin/python3', [EZDXF_ATTRIBUTES, saved], { encoding: 'utf8' });
    if (existsSync('/usr/bin/python3') && read.status !== 77) {
      expect(read.status, read.stderr).toBe(0);
      const peer = JSON.parse(read.stdout) as { blocks: Record<string, string[][]>; inserts: { name: string; attribs: Record<string, string> }[]; errors: string[] };
      expect(peer.errors).toEqual([]);
      expect(peer.blocks['UnnamedBlock']).toEqual([['TITLE', 'Drawing title', 'Plan'], ['NO', 'Sheet number', '1']]);
      expect(peer.inserts.find((i) => i.attribs['TITLE'] === 'Ground floor')).toEqual({
        name: 'UnnamedBlock',
        attribs: { TITLE: 'Ground floor', NO: '1' },
      });
    }

    await page.setInputFiles(HIDDEN_INPUT, { name: 'attributes.dxf', mimeType: 'application/dxf', buffer: Buffer.from(text) });
    await waitForLine(d, '已打开 attributes.dxf');
    expect(await shownAttributes(d)).toEqual(shown);
    // The definitions came back with the block: a new reference asks for them again.
    await d.enter('INSERT', '40,-20');
    expect(await d.prompt()).toContain('Drawing title <Plan>');
    await page.keyboard.press('Escape');
  });
});
