import { describe, expect, it } from 'vitest';
import { DimStyleManager } from './DimStyleManager';

describe('DimStyleManager', () => {
  it('starts with ISO-25 current and lists its three presets', () => {
    const manager = new DimStyleManager();
    expect(manager.listPresets()).toEqual(['ISO-25', 'Standard', 'Architectural']);
    expect(manager.getCurrentStyle()).toEqual({
      name: 'ISO-25', dimscale: 1, dimtxt: 2.5, dimasz: 2.5, dimexo: 0.625, dimexe: 1.25, dimgap: 0.625, dimdec: 2, dimclrd: 7, dimclre: 7, dimclrt: 7,
    });
  });

  it.each([
    ['Standard', { dimtxt: 0.18, dimasz: 0.18, dimexo: 0.0625, dimexe: 0.18, dimgap: 0.09, dimdec: 4 }],
    ['Architectural', { dimtxt: 0.125, dimasz: 0.125, dimexo: 0.0625, dimexe: 0.18, dimgap: 0.09, dimdec: 2 }],
  ])('applies the preset %s as the current style', (name, values) => {
    const manager = new DimStyleManager();
    expect(manager.applyPreset(name)).toBe(true);
    expect(manager.getCurrentStyle()).toEqual({ name, dimscale: 1, ...values, dimclrd: 7, dimclre: 7, dimclrt: 7 });
  });

  it('refuses an unknown preset and leaves the current style', () => {
    const manager = new DimStyleManager();
    expect(manager.applyPreset('Nope')).toBe(false);
    expect(manager.getPreset('Nope')).toBeUndefined();
    expect(manager.getCurrentStyle().name).toBe('ISO-25');
  });

  it('sets existing keys only, and hands out copies that do not reach the record', () => {
    const manager = new DimStyleManager();
    expect(manager.setStyleParam('dimtxt', 5)).toBe(true);
    expect(manager.setStyleParam('dimfoo', 1)).toBe(false);
    const copy = manager.getCurrentStyle();
    copy.dimasz = 99;
    manager.getPreset('Standard')!.dimtxt = 99;
    expect(manager.getCurrentStyle()).toMatchObject({ dimtxt: 5, dimasz: 2.5 });
    expect('dimfoo' in manager.getCurrentStyle()).toBe(false);
    expect(manager.getPreset('Standard')!.dimtxt).toBe(0.18);
    // A preset applied after an edit starts from the preset again.
    manager.applyPreset('ISO-25');
    expect(manager.getCurrentStyle().dimtxt).toBe(2.5);
  });
});
