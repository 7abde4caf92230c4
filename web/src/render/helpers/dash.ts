// Dash arrays for the linetypes a display record names.

/** [dash, gap] for "dashed" and "dotted", [] (solid) for any other linetype. */
export function dashPattern(linetype: string | null | undefined, unit: number, ltscale = 1): number[] {
  const k = Math.max(0.01, Number.isFinite(ltscale) ? ltscale : 1);
  switch (linetype) {
    case 'dashed':
      return [8 * unit * k, 4 * unit * k];
    case 'dotted':
      return [1.5 * unit * k, 3 * unit * k];
    default:
      return [];
  }
}
