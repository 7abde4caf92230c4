// The readers of WBLOCK's and XREF NESTPROBE's arguments.
import { describe, expect, it } from 'vitest';
import { readWriteBlockArguments } from './writeBlockArguments';
import { readProbeDepth } from './externalReferences';

describe('WBLOCK arguments', () => {
  it.each<[string, ReturnType<typeof readWriteBlockArguments>]>([
    ['', { file: 'wblock.dxf', fileGiven: false, name: null, block: null }],
    ['part', { file: 'part.dxf', fileGiven: false, name: null, block: null }],
    ['Part.DXF', { file: 'Part.DXF', fileGiven: false, name: null, block: null }],
    ['my part', { file: 'my part.dxf', fileGiven: false, name: null, block: null }],
    ['FILE=a.dxf NAME=B', { file: 'a.dxf', fileGiven: true, name: 'B', block: null }],
    ['name=Door file=out', { file: 'out.dxf', fileGiven: true, name: 'Door', block: null }],
    ['Block=Frame', { file: 'wblock.dxf', fileGiven: false, name: null, block: 'Frame' }],
    ['BLOCK=Frame FILE=f.dxf', { file: 'f.dxf', fileGiven: true, name: null, block: 'Frame' }],
    ['  FILE=../up/x.dxf  ', { file: '../up/x.dxf', fileGiven: true, name: null, block: null }],
    ['FILE=', null],
    ['NAME= FILE=a', null],
    ['X=1', null],
    ['a=b', null],
  ])('%j', (text, expected) => {
    expect(readWriteBlockArguments(text)).toEqual(expected);
  });
});

describe('XREF NESTPROBE depth', () => {
  it.each<[string | undefined, bigint | null]>([
    [undefined, 17n],
    ['16', 16n],
    ['0', 0n],
    ['007', 7n],
    ['-1', null],
    ['1.5', null],
    ['x', null],
  ])('%j', (text, expected) => {
    expect(readProbeDepth(text, 17)).toBe(expected);
  });
});
