// The generated drawings the page benchmarks open: a grid of short lines with
// every fourth cell a circle, 500 cells a row, on eight layers.

/** A DXF of `count` lines and circles, `shift` moving it along x so two drawings differ. */
export function bigDxf(count: number, shift = 0): string {
  const parts = ['0\nSECTION\n2\nENTITIES\n'];
  for (let i = 0; i < count; i++) {
    const x = (i % 500) * 4 + shift;
    const y = Math.floor(i / 500) * 4;
    const layer = `L${i % 8}`;
    if (i % 4 === 3) parts.push(`0\nCIRCLE\n8\n${layer}\n10\n${x}\n20\n${y}\n30\n0\n40\n1.5\n`);
    else parts.push(`0\nLINE\n8\n${layer}\n10\n${x}\n20\n${y}\n30\n0\n11\n${x + 3}\n21\n${y + 1}\n31\n0\n`);
  }
  parts.push('0\nENDSEC\n0\nEOF\n');
  return parts.join('');
}

/** The world box of `bigDxf(count, shift)`. */
export function bigDxfExtents(count: number, shift = 0): { minX: number; minY: number; maxX: number; maxY: number } {
  const rows = Math.ceil(count / 500);
  return { minX: shift - 1.5, minY: -1.5, maxX: shift + Math.min(count, 500) * 4 - 1, maxY: (rows - 1) * 4 + 1.5 };
}
