import { afterEach, describe, expect, it } from 'vitest';
import { setLocale } from '../i18n';
import { DrawingAids } from './drawingAids';

function engine(initial: Record<string, unknown> = {}) {
  const vars = new Map<string, unknown>(Object.entries(initial));
  const osmodeWrites: number[] = [];
  return {
    vars,
    osmodeWrites,
    getSysvarValue: (name: string) => vars.get(name) ?? null,
    setSysvar: (name: string, value: unknown) => void vars.set(name, value),
    setOsmode: (bits: number) => {
      osmodeWrites.push(bits);
      vars.set('OSMODE', bits);
    },
  };
}

describe('object snap toggle keeps the user set of snap modes', () => {
  it('turning it off and on from the status bar brings back the set OSMODE had', () => {
    const port = engine({ OSMODE: 39 });
    const aids = new DrawingAids(port);
    aids.applyToggle('osnap', false);
    expect(port.vars.get('OSMODE')).toBe(0);
    expect(port.vars.get('OSNAPOVERRIDE')).toBe('0');
    aids.applyToggle('osnap', true);
    expect(port.vars.get('OSMODE')).toBe(39);
    expect(port.vars.get('OSNAPOVERRIDE')).toBe('1');
  });

  it('turning it on keeps a set OSMODE still holds, and uses 39 when nothing is known', () => {
    const kept = engine({ OSMODE: 39 });
    new DrawingAids(kept).applyToggle('osnap', true);
    expect(kept.vars.get('OSMODE')).toBe(39);
    const fresh = engine({ OSMODE: 0 });
    new DrawingAids(fresh).applyToggle('osnap', true);
    expect(fresh.vars.get('OSMODE')).toBe(39);
  });

  it('a set chosen while snapping was off wins over the remembered one', () => {
    const port = engine({ OSMODE: 39 });
    const aids = new DrawingAids(port);
    aids.applyToggle('osnap', false);
    port.vars.set('OSMODE', 7);
    aids.applyToggle('osnap', true);
    expect(port.vars.get('OSMODE')).toBe(7);
  });

  it('a set seen in the drawing and then cleared elsewhere comes back on from the status bar', () => {
    const port = engine({ OSMODE: 0 });
    const aids = new DrawingAids(port);
    aids.noteOsmode(7);
    aids.noteOsmode(0);
    aids.applyToggle('osnap', true);
    expect(port.vars.get('OSMODE')).toBe(7);
  });

  it('F3 twice returns to the same set and prints the state', () => {
    const port = engine({ OSMODE: 33, OSNAPOVERRIDE: 1 });
    const aids = new DrawingAids(port);
    expect(aids.applyFnToggle('TOGGLE_OSNAP')).toBe('对象捕捉 关');
    expect(port.vars.get('OSMODE')).toBe(0);
    expect(aids.applyFnToggle('TOGGLE_OSNAP')).toBe('对象捕捉 开');
    expect(port.osmodeWrites).toEqual([0, 33]);
  });
});

describe('function-key toggles', () => {
  afterEach(() => setLocale('zh-CN', false));

  it.each([
    ['TOGGLE_GRID', 'GRIDMODE', '栅格'],
    ['TOGGLE_ORTHO', 'ORTHOMODE', '正交'],
    ['TOGGLE_SNAP', 'SNAPMODE', '捕捉'],
    ['TOGGLE_POLAR', 'POLARMODE', '极轴追踪'],
  ])('%s flips %s and prints "%s"', (command, variable, label) => {
    const port = engine({ [variable]: '1' });
    const aids = new DrawingAids(port);
    expect(aids.applyFnToggle(command)).toBe(`${label} 关`);
    expect(port.vars.get(variable)).toBe('0');
    expect(aids.applyFnToggle(command)).toBe(`${label} 开`);
    expect(port.vars.get(variable)).toBe('1');
  });

  it('TOGGLE_OTRACK with AUTOSNAP unset clears bit 16 of 63', () => {
    const port = engine();
    expect(new DrawingAids(port).applyFnToggle('TOGGLE_OTRACK')).toBe('对象追踪 关');
    expect(port.vars.get('AUTOSNAP')).toBe('47');
    expect(port.vars.get('OTRACKMODE')).toBe('0');
  });

  it('TOGGLE_DYN follows DYNMODE into the distance display flag', () => {
    const port = engine({ DYNMODE: 1 });
    const aids = new DrawingAids(port);
    expect(aids.applyFnToggle('TOGGLE_DYN')).toBe('动态输入 关');
    expect(aids.dynEnabled).toBe(false);
  });

  it('prints in English when the page is English, and ignores other commands', () => {
    setLocale('en', false);
    const aids = new DrawingAids(engine({ GRIDMODE: 0 }));
    expect(aids.applyFnToggle('TOGGLE_GRID')).toBe('Grid On');
    expect(aids.applyFnToggle('TOGGLE_ISOMETRIC')).toBe('Isometric: not implemented yet');
    expect(aids.applyFnToggle('LINE')).toBeNull();
  });

  it('reads 1, "1" and "true" as on, anything else and a missing variable as off', () => {
    const aids = new DrawingAids(engine({ A: 1, B: '1', C: 'true', D: 0, E: '2' }));
    expect(['A', 'B', 'C', 'D', 'E', 'MISSING'].map((n) => aids.getSysvarBool(n))).toEqual([true, true, true, false, false, false]);
  });
});
