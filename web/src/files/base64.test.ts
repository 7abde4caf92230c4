import { describe, expect, it } from 'vitest';
import { bytesToBase64 } from './base64';

describe('base64 for the host', () => {
  it.each([
    [[], ''],
    [[0], 'AA=='],
    [[0xff, 0xfe], '//4='],
    [[1, 2, 3], 'AQID'],
  ])('%j → %s', (bytes, text) => expect(bytesToBase64(Uint8Array.from(bytes))).toBe(text));

  it('encodes a file longer than one chunk, whose chunk lengths are not multiples of three, as one text', () => {
    const bytes = Uint8Array.from({ length: 32_768 * 2 + 5 }, (_, i) => (i * 7919) % 256);
    const text = bytesToBase64(bytes);
    expect(text).toBe(Buffer.from(bytes).toString('base64'));
    expect(text.slice(0, -2)).not.toContain('=');
  });
});
