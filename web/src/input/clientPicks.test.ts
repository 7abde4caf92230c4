import { describe, expect, it } from 'vitest';
import { world } from '../geometry/spaces';
import { clientPickName, distTexts, idTexts } from './clientPicks';

describe('client picks', () => {
  it.each([
    [world(0, 0), world(3, 4), 'DIST = 5.0000  (ΔX=3.0000 ΔY=4.0000)', '距离 5.000'],
    [world(10, 10), world(7, 6), 'DIST = 5.0000  (ΔX=-3.0000 ΔY=-4.0000)', '距离 5.000'],
    [world(1, 1), world(1, 1), 'DIST = 0.0000  (ΔX=0.0000 ΔY=0.0000)', '距离 0.000'],
    [world(0, 0), world(1, 1), 'DIST = 1.4142  (ΔX=1.0000 ΔY=1.0000)', '距离 1.414'],
  ])('DIST from %j to %j prints %s and flashes %s', (a, b, line, note) => {
    expect(distTexts(a, b)).toEqual({ line, note });
  });

  it('ID prints four decimals and flashes two', () => {
    expect(idTexts(world(12.34567, -3))).toEqual({ line: 'ID: X=12.3457 Y=-3.0000', note: 'ID 12.35,-3.00' });
  });

  it.each([
    ['dist-p1', 'DIST'],
    ['dist-p2', 'DIST'],
    ['id-p1', 'ID'],
    ['none', ''],
  ] as const)('the pick %s is named %s', (pick, name) => {
    expect(clientPickName(pick)).toBe(name);
  });
});
