import { describe, expect, it } from 'vitest';
import type { DisplayRecord } from '../../display/displayRecord';
import { settingsOf } from '../canvas/frameSettings';
import { RecordLineStyles } from './recordLineStyles';

const rgb = (text: string | null | undefined) => {
  const value = /^#[0-9a-f]{6}$/i.test(text ?? '') ? parseInt(text!.slice(1), 16) : 0xffffff;
  return { r: (value >> 16) / 255, g: ((value >> 8) & 255) / 255, b: (value & 255) / 255 };
};
const view = { scale: 4, dpr: 2 };
const line = (fields: Partial<DisplayRecord> = {}): DisplayRecord =>
  ({ id: 'a', type: 'Line', layer: 'Walls', color: '#ff0000', visible: true, linetype: 'continuous', lineweight: null, geometry: {}, ...fields }) as DisplayRecord;

describe('the line styles of a frame', () => {
  const shown = settingsOf({ sysvars: { LWDISPLAY: 1, LTSCALE: 2 }, layerLineweights: { Walls: 0.5, Doors: 0.35 } });
  const hidden = settingsOf({ sysvars: { LWDISPLAY: 0, LTSCALE: 2 }, layerLineweights: { Walls: 0.5, Doors: 0.35 } });

  // Each record after the first differs from the one before it in one of the things its style is made of.
  const sequence: [string, DisplayRecord, boolean][] = [
    ['a red line', line(), false],
    ['the same again', line({ id: 'b' }), false],
    ['another colour', line({ color: '#00ff00' }), false],
    ['no colour', line({ color: null }), false],
    ['dashed', line({ color: null, linetype: 'dashed' }), false],
    ['its own linetype scale', line({ color: null, linetype: 'dashed', linetype_scale: 3 }), false],
    ['in its geometry', line({ color: null, linetype: 'dashed', geometry: { linetype_scale: 0.5 } }), false],
    ['selected', line({ color: null, linetype: 'dashed', geometry: { linetype_scale: 0.5 } }), true],
    ['a viewport', line({ type: 'Viewport', color: null }), false],
    ['its own lineweight', line({ lineweight: 0.7 }), false],
    ['on another layer', line({ lineweight: null, layer: 'Doors' }), false],
    ['a bad linetype scale', line({ layer: 'Doors', linetype_scale: Number.NaN }), false],
    ['the same bad scale', line({ layer: 'Doors', linetype_scale: Number.NaN }), false],
    ['a pattern of its own', line({ linetype: 'hidden', dashes: [5, -2.5] }), false],
    ['the same pattern, another list', line({ linetype: 'hidden', dashes: [5, -2.5] }), false],
    ['another pattern of the same name', line({ linetype: 'hidden', dashes: [10, -5] }), false],
    ['a centre line', line({ linetype: 'center', dashes: [20, -5, 5, -5] }), false],
  ];

  for (const [name, settings] of [['with lineweights shown', shown], ['with lineweights hidden', hidden]] as const) {
    it(`gives every record, ${name}, the style it would have alone`, () => {
      const styles = new RecordLineStyles(settings, view, rgb);
      for (const [what, record, selected] of sequence) {
        const alone = new RecordLineStyles(settings, view, rgb).of(record, selected);
        const { style, dashed } = styles.of(record, selected);
        expect({ style, dashed }, what).toEqual({ style: alone.style, dashed: alone.dashed });
      }
    });
  }

  it('hands on one style while the records ask for the same, and makes one when they do not', () => {
    const styles = new RecordLineStyles(shown, view, rgb);
    const first = styles.of(line(), false);
    expect(styles.of(line({ id: 'b' }), false)).toBe(first);
    expect(styles.of(line({ id: 'c', layer: 'Doors' }), false)).not.toBe(first);
    const quiet = new RecordLineStyles(hidden, view, rgb);
    const plain = quiet.of(line(), false);
    // The layer and lineweight make no width while lineweights are hidden.
    expect(quiet.of(line({ layer: 'Doors', lineweight: 0.7 }), false)).toBe(plain);
  });

  it('sets the width in device pixels and the dash in world units', () => {
    const { style, dashed } = new RecordLineStyles(shown, view, rgb).of(line({ linetype: 'dashed', lineweight: 1 }), true);
    // 3.78 CSS pixels a millimetre, two device pixels each; a selected record in the selection colour.
    expect(style.width).toBeCloseTo(3.78 * 2);
    expect([style.r, style.g, style.b]).toEqual([0, 229 / 255, 1]);
    // 8 CSS pixels of dash at LTSCALE 2, a CSS pixel being half a unit at 4 device pixels a unit and 2 a CSS pixel.
    expect(style.dash).toBeCloseTo(8 * 2 * 0.5);
    expect(dashed).toBe(true);
  });

  it('takes a pattern the record carries in world units: a dash and a gap to the shader, longer ones to be cut', () => {
    const styles = new RecordLineStyles(shown, view, rgb);
    const hiddenLine = styles.of(line({ linetype: 'hidden', dashes: [5, -2.5] }), false);
    expect(hiddenLine.dashed).toBe(true);
    expect([hiddenLine.style.dash, hiddenLine.style.gap, hiddenLine.style.pattern]).toEqual([5, 2.5, undefined]);
    const centre = styles.of(line({ linetype: 'center', dashes: [20, -5, 0, -5] }), false);
    // A dot is one device pixel: a quarter of a unit at 4 device pixels a unit.
    expect(centre.style.pattern).toEqual({ pattern: [20, 5, 0.25, 5], offset: 0 });
    expect([centre.style.dash, centre.style.gap]).toEqual([0, 0]);
    // Finer than three device pixels a repeat: drawn whole.
    const fine = styles.of(line({ linetype: 'hidden', dashes: [0.25, -0.25] }), false);
    expect([fine.style.dash, fine.style.gap, fine.style.pattern, fine.dashed]).toEqual([0, 0, undefined, false]);
  });
});
