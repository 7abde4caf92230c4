import { describe, expect, it } from 'vitest';
import { defaultSnapSettings, type SnapSettings } from '../ui/panels/snapModes';
import { EngineFollower } from './engineFollower';
import { showAperture, showOsmode } from './snapPanelAnswers';

describe('EngineFollower', () => {
  it('shows again only when the layers or the shown variables changed', () => {
    let layers: unknown[] = [{ name: '0', current: true }];
    const vars: Record<string, unknown> = { CLAYER: '0', OSMODE: 33 };
    let shown = 0;
    const follower = new EngineFollower({ layers: () => layers, getSysvarValue: (name) => vars[name] ?? null }, () => void shown++);
    follower.follow();
    follower.follow();
    expect(shown).toBe(1);
    layers = [...layers, { name: 'DIMS', current: false }];
    follower.follow();
    vars.OSMODE = 0;
    follower.follow();
    expect(shown).toBe(3);
  });
});

describe('showOsmode', () => {
  const panel = () => {
    let settings = defaultSnapSettings();
    let updates = 0;
    return {
      getSettings: (): SnapSettings => settings,
      updateSettings: (fields: Partial<SnapSettings>) => void ((settings = { ...settings, ...fields }), updates++),
      enabled: () => settings.modes.filter((mode) => mode.enabled).map((mode) => mode.id),
      on: () => settings.osnapEnabled,
      updates: () => updates,
    };
  };

  it.each<[number, boolean, string[]]>([
    [1 + 32, true, ['endpoint', 'intersection']],
    [16, true, ['quadrant']],
    [1 + 2 + 4 + 32, true, ['endpoint', 'midpoint', 'center', 'intersection']],
    [0, false, ['endpoint', 'midpoint', 'center', 'intersection']],
  ])('OSMODE %i: switch %s, modes %j', (osmode, on, modes) => {
    const p = panel();
    showOsmode(p, osmode);
    expect(p.on()).toBe(on);
    expect(p.enabled()).toEqual(modes);
  });

  it('leaves the panel untouched when it already shows the value', () => {
    const p = panel();
    showOsmode(p, 1 + 2 + 4 + 32);
    expect(p.updates()).toBe(0);
  });

  it('shows APERTURE on the slider, and passes over a value that is no positive number', () => {
    const p = panel();
    showAperture(p, 10);
    expect(p.updates()).toBe(0);
    showAperture(p, 16);
    expect(p.getSettings().apertureSize).toBe(16);
    showAperture(p, Number.NaN);
    showAperture(p, 0);
    expect(p.getSettings().apertureSize).toBe(16);
    expect(p.updates()).toBe(1);
  });
});
