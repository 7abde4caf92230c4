// Drawings written by other programs in the code pages of their day, opened
// through the page's file chooser in headless Chromium: the layer panel and
// the drawn records hold the names and texts the files mean, and a save
// holds them too, as ezdxf reads it. The files and what they mean are the
// engine's test data (cad-io-dxf/tests/data/code-pages).
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { drawingPages } from './drawingPage';

const openDrawing = drawingPages();
const ENGINE = join(__dirname, '..', '..');
const CODE_PAGES = join(ENGINE, 'cad-io-dxf', 'tests', 'data', 'code-pages');
const EZDXF_STRINGS = join(ENGINE, 'cad-io-dxf', 'tests', 'interop', 'ezdxf_strings.py');
const HIDDEN_INPUT = 'input[type=file][accept=".dxf,.dwg"]';

interface Expected {
  file: string;
  layer: string;
  texts: string[];
}

const expected: Expected[] = readFileSync(join(CODE_PAGES, 'expected.tsv'), 'utf8')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => {
    const [file = '', layer = '', text = '', mtext = ''] = line.split('\t');
    return { file, layer, texts: [text, mtext].sort() };
  });

type Hooks = { bridge: { displayList(): { geometry?: Record<string, unknown>; layer: string; text?: unknown }[] } };

describe('drawings in the code pages of other programs', () => {
  it('open with their names and texts as written, and save them so', async () => {
    const d = await openDrawing();
    const saved = mkdtempSync(join(tmpdir(), 'vantrel-code-pages-'));
    for (const { file, layer, texts } of expected) {
      await d.page.setInputFiles(HIDDEN_INPUT, join(CODE_PAGES, file));
      await d.page.waitForFunction(
        (name) => document.querySelector('#command-history .command-output-item')?.textContent?.startsWith(`已打开 ${name}`),
        file,
      );
      const shownLayers = await d.page.$$eval('.layer-item .layer-name', (names) => names.map((n) => n.textContent ?? ''));
      expect(shownLayers, file).toContain(layer);
      const records = await d.run((h) => (h as unknown as Hooks).bridge.displayList().map((r) => [r.layer, r.text ?? r.geometry?.text]));
      expect(records.map(([, text]) => text).sort(), file).toEqual(texts);
      expect(records.map(([onLayer]) => onLayer), file).toEqual([layer, layer]);

      const download = d.page.waitForEvent('download');
      await d.enter('SAVE');
      const path = await (await download).path();
      copyFileSync(path!, join(saved, file));
    }

    const read = spawnSync('/usr/bin/python3', [EZDXF_STRINGS, 'check', saved, '--expected', join(CODE_PAGES, 'expected.tsv')], {
      encoding: 'utf8',
    });
    if (read.status === 77 || !existsSync('/usr/bin/python3')) return; // no ezdxf here
    expect(read.stdout + read.stderr).toContain(`${expected.length} files, 0 failures`);
  });
});
