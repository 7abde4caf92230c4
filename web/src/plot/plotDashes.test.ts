import { describe, expect, it } from 'vitest';
import { pdfDashOperator, svgDashAttributes } from './plotDashes';
import { pdfOperators } from './pdfPlot';
import { plotSvg } from './svgPlot';

const layout = { width: 297, height: 210, area: { minX: 0, minY: 0, maxX: 100, maxY: 100 }, factor: 2, tx: 0, ty: 0 };

describe('plot dashes', () => {
  it('scales the pattern as the plot scales the drawing, dots a fine stroke long', () => {
    expect(svgDashAttributes([1.25, -0.25, 0.25, -0.25], 2)).toBe(' stroke-dasharray="2.5 0.5 0.5 0.5"');
    expect(svgDashAttributes([0, -0.5], 2)).toBe(' stroke-dasharray="0.2 1"');
    expect(svgDashAttributes(undefined, 2)).toBe('');
    expect(pdfDashOperator([0.5, -0.25], 2, 10)).toBe('[10 5] 0 d');
    expect(pdfDashOperator([0.5, -0.25], 0, 10)).toBeNull();
  });

  it('writes the pattern on the element in the SVG and the PDF, and a whole line without one', () => {
    const dashed = { kind: 'line' as const, from: { x: 0, y: 0 }, to: { x: 10, y: 0 }, dashes: [0.5, -0.25] };
    const whole = { kind: 'line' as const, from: { x: 0, y: 1 }, to: { x: 10, y: 1 } };
    const svg = plotSvg(layout, [dashed, whole]);
    expect(svg).toContain('x2="10" y2="0" stroke="black" stroke-width="0.5" fill="none" vector-effect="non-scaling-stroke" stroke-dasharray="1 0.5"/>');
    expect(svg).toContain('y2="1" stroke="black" stroke-width="0.5" fill="none" vector-effect="non-scaling-stroke"/>');
    const ops = pdfOperators(layout, [dashed, whole], 595);
    expect(ops[0]).toMatch(/^\[[\d.]+ [\d.]+\] 0 d .* l S \[\] 0 d$/);
    expect(ops[1]).toMatch(/^[^[]* l S$/);
  });
});
