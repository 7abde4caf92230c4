import { describe, expect, it } from 'vitest';
import { pixelOf, writeGripPixels } from './gripPixels';
import type { Overlay } from './overlayPainter';
import type { ViewSnapshot } from './view';

type Grip = Overlay['grips'][number];

const LETTERS = new Map<number, string>([
  [0, '.'],
  [pixelOf('#ffffff'), 'W'],
  [pixelOf('#00e5ff'), 'c'],
  [pixelOf('#ff5252'), 'r'],
]);

/** World units are device pixels at ratio 1; world y grows upwards from the canvas's bottom. */
function viewOf(width: number, height: number, dpr = 1): ViewSnapshot {
  return { scale: dpr, offsetX: 0, offsetY: height, dpr, widthCss: width / dpr, heightCss: height / dpr };
}

/** The picture written for the grips, one letter a pixel. */
function picture(width: number, height: number, grips: Grip[], hotGrip: number | null = null, dpr = 1): string[] {
  const pixels = new Uint32Array(width * height);
  writeGripPixels(pixels, width, height, viewOf(width, height, dpr), { grips, hotGrip });
  const rows: string[] = [];
  for (let y = 0; y < height; y++) rows.push(Array.from(pixels.subarray(y * width, (y + 1) * width), (p) => LETTERS.get(p) ?? '?').join(''));
  return rows;
}

/** A grip centred on device pixel (x, y) from the top left, at ratio 1 on a canvas `height` high. */
const at = (x: number, y: number, height: number, index = 0): Grip => ({ x, y: height - y, index });

describe('writeGripPixels', () => {
  it('writes an 8-pixel square with a 1-pixel white edge around the cyan fill', () => {
    expect(picture(12, 10, [at(6, 5, 10)])).toEqual([
      '............',
      '..WWWWWWWW..',
      '..WccccccW..',
      '..WccccccW..',
      '..WccccccW..',
      '..WccccccW..',
      '..WccccccW..',
      '..WccccccW..',
      '..WWWWWWWW..',
      '............',
    ]);
  });

  it('writes the exact bytes of the colours, opaque', () => {
    const pixels = new Uint32Array(10 * 10);
    writeGripPixels(pixels, 10, 10, viewOf(10, 10), { grips: [at(5, 5, 10, 3)], hotGrip: null });
    const bytes = new Uint8Array(pixels.buffer);
    const rgba = (x: number, y: number) => Array.from(bytes.subarray((y * 10 + x) * 4, (y * 10 + x) * 4 + 4));
    expect(rgba(1, 1)).toEqual([255, 255, 255, 255]);
    expect(rgba(5, 5)).toEqual([0, 229, 255, 255]);
    expect(rgba(0, 0)).toEqual([0, 0, 0, 0]);
  });

  it('places a grip between pixels on the nearest whole pixels', () => {
    const centred = picture(12, 10, [at(6, 5, 10)]);
    expect(picture(12, 10, [at(6.3, 4.8, 10)])).toEqual(centred);
    expect(picture(12, 10, [at(6.6, 5, 10)])).toEqual(centred.map((row) => '.' + row.slice(0, -1)));
  });

  it('cuts a square at the right side without spilling into the next row', () => {
    expect(picture(8, 10, [at(6, 5, 10)])).toEqual([
      '........',
      '..WWWWWW',
      '..Wccccc',
      '..Wccccc',
      '..Wccccc',
      '..Wccccc',
      '..Wccccc',
      '..Wccccc',
      '..WWWWWW',
      '........',
    ]);
  });

  it('cuts squares at the left, top and bottom sides, corners included', () => {
    expect(picture(10, 6, [at(1, 1, 6), at(8, 5, 6)])).toEqual([
      'ccccW.....',
      'ccccWWWWWW',
      'ccccWccccc',
      'ccccWccccc',
      'WWWWWccccc',
      '....Wccccc',
    ]);
  });

  it('writes nothing for squares wholly off the picture, even one past the right side on the row below', () => {
    const off = [at(-4, 3, 6), at(14, 3, 6), at(5, -4, 6), at(5, 10, 6), at(12, 2, 6)];
    expect(picture(8, 6, off).join('')).toMatch(/^\.+$/);
  });

  it('fills the hot grip red, and later grips cover earlier ones', () => {
    expect(picture(14, 8, [at(4, 4, 8, 0), at(8, 4, 8, 1), at(12, 4, 8, 2)], 1)).toEqual([
      'WWWWWWWWWWWWWW',
      'WcccWrrrWccccc',
      'WcccWrrrWccccc',
      'WcccWrrrWccccc',
      'WcccWrrrWccccc',
      'WcccWrrrWccccc',
      'WcccWrrrWccccc',
      'WWWWWWWWWWWWWW',
    ]);
  });

  it('paints a grip again over the one that covered it, even at the same spot as an earlier one', () => {
    const grips = [at(4, 4, 8, 0), at(6, 4, 8, 1), at(4, 4, 8, 0)];
    expect(picture(12, 8, grips)).toEqual(picture(12, 8, [at(4, 4, 8, 0)]).map((row, y) => row.slice(0, 8) + picture(12, 8, [at(6, 4, 8, 1)])[y]!.slice(8)));
  });

  it('a grip at the very spot of a later one is covered by it whatever the colours', () => {
    const cyan = picture(12, 10, [at(6, 5, 10, 0)]);
    const red = cyan.map((row) => row.replaceAll('c', 'r'));
    expect(picture(12, 10, [at(6, 5, 10, 1), at(6, 5, 10, 0)], 1)).toEqual(cyan);
    expect(picture(12, 10, [at(6, 5, 10, 0), at(6.2, 5, 10, 1)], 1)).toEqual(red);
    expect(picture(12, 10, [at(1, 1, 10, 1), at(1, 1, 10, 0)], 1)).toEqual(picture(12, 10, [at(1, 1, 10, 0)]));
  });

  it('gives the box of the pixels written, cut at the sides, or none', () => {
    const write = (grips: Grip[]) => writeGripPixels(new Uint32Array(20 * 10), 20, 10, viewOf(20, 10), { grips, hotGrip: null });
    expect(write([at(6, 5, 10)])).toEqual({ minX: 2, minY: 1, maxX: 10, maxY: 9 });
    expect(write([at(6, 5, 10), at(18, 1, 10)])).toEqual({ minX: 2, minY: 0, maxX: 20, maxY: 9 });
    expect(write([at(-5, 5, 10), at(25, 5, 10)])).toBeNull();
  });

  it('at device pixel ratio 2 writes a 16-pixel square with a 2-pixel edge', () => {
    const rows = picture(20, 18, [{ x: 5, y: 4.5, index: 0 }], null, 2);
    const edgeRow = '..WWWWWWWWWWWWWWWW..';
    const fillRow = '..WWccccccccccccWW..';
    expect(rows).toEqual(['....................', edgeRow, edgeRow, ...Array(12).fill(fillRow), edgeRow, edgeRow, '....................']);
  });
});
