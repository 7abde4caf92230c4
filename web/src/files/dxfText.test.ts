import { describe, expect, it } from 'vitest';
import { dxfFileText } from './dxfText';

const HEADER = '  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_936\n  0\nENDSEC\n';
const bytes = (...parts: (string | number[])[]) =>
  new Uint8Array(parts.flatMap((part) => (typeof part === 'string' ? [...new TextEncoder().encode(part)] : part)));

describe('dxfFileText', () => {
  it('reads UTF-8 as it stands, without asking for the code page', () => {
    const asked: string[] = [];
    expect(dxfFileText(bytes(HEADER, '  1\n墙体\n'), (head) => (asked.push(head), 'gbk'))).toBe(`${HEADER}  1\n墙体\n`);
    expect(asked).toEqual([]);
  });

  it('reads other bytes in the code page the engine names from the header', () => {
    const asked: string[] = [];
    const text = dxfFileText(bytes(HEADER, '  1\n', [0xc7, 0xbd, 0xcc, 0xe5], '\n'), (head) => (asked.push(head), 'gbk'));
    expect(text).toBe(`${HEADER}  1\n墙体\n`);
    expect(asked[0]?.startsWith(HEADER)).toBe(true);
  });

  it('falls back to windows-1252 for a label the browser does not know', () => {
    expect(dxfFileText(bytes('  1\nm', [0xb2], '\n'), () => 'no-such-code-page')).toBe('  1\nm²\n');
  });
});
