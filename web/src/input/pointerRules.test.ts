import { describe, expect, it } from 'vitest';
import { world } from '../geometry/spaces';
import {
  distanceLabel,
  isCrossing,
  isDrag,
  pickTolerance,
  selectionAfterPick,
  selectionAfterWindow,
  wheelZoomFactor,
} from './pointerRules';

describe('drag threshold', () => {
  it.each([
    [{ x: 100, y: 100 }, { x: 106, y: 100 }, false],
    [{ x: 100, y: 100 }, { x: 107, y: 100 }, true],
    [{ x: 100, y: 100 }, { x: 100, y: 94 }, false],
    [{ x: 100, y: 100 }, { x: 100, y: 93 }, true],
    // 5 and 5 are 7.07 apart: further than 6 although neither axis is.
    [{ x: 100, y: 100 }, { x: 105, y: 105 }, true],
    [{ x: 100, y: 100 }, { x: 104, y: 104 }, false],
    [{ x: 100, y: 100 }, { x: 100, y: 100 }, false],
  ])('from %j to %j is a drag: %s', (press, release, drag) => {
    expect(isDrag(press, release)).toBe(drag);
  });

  it.each([
    [{ x: 200, y: 0 }, { x: 100, y: 50 }, true],
    [{ x: 100, y: 0 }, { x: 200, y: 50 }, false],
  ])('a window from %j to %j is crossing: %s', (press, release, crossing) => {
    expect(isCrossing(press, release)).toBe(crossing);
  });
});

describe('PICKADD with Shift', () => {
  const current = ['a', 'b'];
  it.each([
    [0, false, ['b', 'c'], ['b', 'c']],
    [0, true, ['b', 'c'], ['a', 'b', 'c']],
    [1, false, ['b', 'c'], ['a', 'b', 'c']],
    [1, true, ['b', 'c'], ['a', 'b', 'c']],
    [2, false, ['b', 'c'], ['a', 'b', 'c']],
    [2, true, ['b', 'c'], ['a']],
    [7, true, ['c'], ['a', 'b', 'c']],
  ])('a window with PICKADD %i, Shift %s over %j gives %j', (pickadd, shift, inWindow, expected) => {
    expect(selectionAfterWindow(pickadd, shift, current, inWindow)).toEqual(expected);
  });

  it.each([
    [0, false, 'c', ['c']],
    [0, true, 'c', ['a', 'b', 'c']],
    [0, true, 'a', ['b']],
    [1, false, 'c', ['a', 'b', 'c']],
    [1, false, 'a', ['a', 'b']],
    [1, true, 'b', ['a']],
    [2, false, 'c', ['a', 'b', 'c']],
    [2, true, 'c', ['a', 'b', 'c']],
    [1, false, null, []],
    [0, true, null, ['a', 'b']],
  ])('a pick with PICKADD %i, Shift %s hitting %s gives %j', (pickadd, shift, hit, expected) => {
    expect(selectionAfterPick(pickadd, shift, current, hit)).toEqual(expected);
  });
});

describe('tolerances, wheel and distance', () => {
  it.each([
    [1, 8],
    [4, 2],
    [0, 8],
    [Number.NaN, 8],
  ])('at scale %d the pick radius is %d units', (scale, tolerance) => {
    expect(pickTolerance(scale)).toBe(tolerance);
  });

  it.each([
    [120, 0.9],
    [-120, 1.1],
    [0, 1.1],
  ])('a wheel delta of %d zooms by %d', (delta, factor) => {
    expect(wheelZoomFactor(delta)).toBe(factor);
  });

  it.each([
    [{ x: 0, y: 0 }, world(3, 4), { label: '5.00', sub: '<53.1°' }],
    [{ x: 10, y: 10 }, world(10, 0), { label: '10.00', sub: '<270.0°' }],
    [{ x: 0, y: 0 }, world(-2, 0), { label: '2.00', sub: '<180.0°' }],
  ])('from %j to %j shows %j', (from, to, expected) => {
    expect(distanceLabel(from, to)).toEqual(expected);
  });
});
