// The generated drawings the page benchmarks open: a grid of short lines with
// every fourth cell a circle, 500 cells a row, on eight layers.

/**
 * A DXF of `count` lines and circles, `shift` moving it along x so two
 * drawings differ; with `dashed`, every entity is drawn DASHED (dash 0.5,
 * gap 0.25), which the drawing's linetype table defines, at an LTSCALE of
 * 10: dashes of a few pixels when the whole drawing is in view.
 */
export function bigDxf(count: number, shift = 0, dashed = false): string {
  const parts = dashed
    ? ['0\nSECTION\n2\nHEADER\n9\n$LTSCALE\n40\n10\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nDASHED\n70\n0\n3\nDashed\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n0\nENDTAB\n0\nENDSEC\n']
    : [];
  parts.push('0\nSECTION\n2\nENTITIES\n');
  for (let i = 0; i < count; i++) {
    const x = (i % 500) * 4 + shift;
    const y = Math.floor(i / 500) * 4;
    const layer = dashed ? `L${i % 8}\n6\nDASHED` : `L${i % 8}`;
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
