import { describe, expect, it } from 'vitest';
import { OSNAP_OVERRIDE_MODES, OsnapOverride } from './osnapOverride';

function setup(osmode: number | null) {
  const written: number[] = [];
  const flashed: string[] = [];
  let value = osmode;
  const override = new OsnapOverride(
    {
      getSysvarNumber: () => value,
      setOsmode: (bits) => {
        written.push(bits);
        value = bits;
      },
    },
    (text) => void flashed.push(text),
  );
  return { override, written, flashed };
}

describe('the one-shot snap override', () => {
  it('lists the eight modes in menu order with their bits', () => {
    expect(OSNAP_OVERRIDE_MODES.map((m) => [m.mode, m.bit])).toEqual([
      ['END', 1], ['MID', 2], ['CEN', 4], ['PER', 128], ['TAN', 256], ['INT', 32], ['INS', 64], ['EXT', 512],
    ]);
  });

  it('sets the bit alone until the next pick, then restores the setting once', () => {
    const s = setup(39);
    s.override.choose('INT');
    expect(s.written).toEqual([32]);
    expect(s.flashed).toEqual(['临时捕捉: 交点 (Intersection)']);
    s.override.pointPicked();
    s.override.pointPicked();
    expect(s.written).toEqual([32, 39]);
  });

  it('restores 0 when OSMODE had no value, and the first setting after two choices', () => {
    const s = setup(null);
    s.override.choose('END');
    s.override.choose('CEN');
    s.override.pointPicked();
    expect(s.written).toEqual([1, 4, 0]);
  });

  it.each(['XYZ', undefined, 32, 'int'])('ignores the unknown mode %j', (mode) => {
    const s = setup(33);
    s.override.choose(mode);
    s.override.pointPicked();
    expect(s.written).toEqual([]);
    expect(s.flashed).toEqual([]);
  });
});
