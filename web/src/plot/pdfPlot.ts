// The plot as a one-page PDF 1.4 file: catalogue, page tree, page and one
// content stream drawing the plot elements in points, in their order (the
// screen's, so what lies above on screen lies above on paper), with two
// decimals; arcs, ellipses and splines as Bézier curves. A page with text
// names Helvetica in its resources. The cross-reference table gives each
// object's byte offset.
import type { PlotPoint } from './pageSetup';
import { pdfDashOperator } from './plotDashes';
import type { PlotElement } from './plotElements';
import type { PlotLayout } from './plotLayout';
import type { PlotText } from './plotText';

export const POINTS_PER_MM = 2.834645669;
/** The control distance of a quarter circle's Bézier curve, per unit of radius. */
const QUARTER = 0.5522847498;
/** Rectangles wider and taller than this, in drawing units, are not drawn. */
const LARGEST_RECT = 100;

export function fixed2(value: number): string {
  const text = value.toFixed(2);
  return text === '-0.00' ? '0.00' : text;
}

const fixed4 = (value: number): string => {
  const text = value.toFixed(4);
  return text === '-0.0000' ? '0.0000' : text;
};

/** A character of Helvetica's Windows encoding, which holds Latin-1; a diameter sign is drawn as Ø. */
function encodedChar(ch: string): string {
  if (ch === '(' || ch === ')' || ch === '\\') return '\\' + ch;
  const code = ch === '⌀' ? 0xd8 : ch.codePointAt(0)!;
  if (code >= 32 && code <= 126) return ch;
  if (code >= 0xa0 && code <= 0xff) return '\\' + code.toString(8);
  return '?';
}

/** A text as a PDF string literal, in ASCII. */
export const pdfString = (text: string): string => `(${Array.from(text, encodedChar).join('')})`;

/** Maps sheet millimetres of the plot group to PDF points (y up). */
function pointMapper(layout: PlotLayout, pageHeight: number) {
  const { tx, ty, factor } = layout;
  return (p: PlotPoint): string => `${fixed2(POINTS_PER_MM * (p.x * factor + tx))} ${fixed2(pageHeight - POINTS_PER_MM * (p.y * factor + ty))}`;
}

/** Cubic Bézier segments of at most 90° for an arc seen upright, centre and radius in points. */
function arcCurves(cx: number, cy: number, radius: number, start: number, sweep: number): string[] {
  const count = Math.max(1, Math.ceil(sweep / (Math.PI / 2) - 1e-9));
  const step = sweep / count;
  const handle = (4 / 3) * Math.tan(step / 4) * radius;
  const at = (a: number) => ({ x: cx + radius * Math.cos(a), y: cy + radius * Math.sin(a) });
  const parts = [`${fixed2(at(start).x)} ${fixed2(at(start).y)} m`];
  for (let i = 0; i < count; i++) {
    const a = start + i * step;
    const b = a + step;
    const p0 = at(a);
    const p3 = at(b);
    const c1 = { x: p0.x - handle * Math.sin(a), y: p0.y + handle * Math.cos(a) };
    const c2 = { x: p3.x + handle * Math.sin(b), y: p3.y - handle * Math.cos(b) };
    parts.push(`${fixed2(c1.x)} ${fixed2(c1.y)} ${fixed2(c2.x)} ${fixed2(c2.y)} ${fixed2(p3.x)} ${fixed2(p3.y)} c`);
  }
  return parts;
}

/**
 * A line of text: Helvetica at its height, its baseline's start, turn and
 * stretch in the text matrix. The sheet's y points down and the page's up,
 * so a clockwise turn on the sheet is a clockwise one on the page.
 */
function textOperators(text: PlotText, map: (p: PlotPoint) => string, scale: number): string {
  const c = Math.cos(text.angle);
  const s = Math.sin(text.angle);
  const w = text.widthFactor;
  const matrix = [w * c, -w * s, s, c].map(fixed4).join(' ');
  return `BT /F1 ${fixed2(text.height * scale)} Tf ${matrix} ${map(text.at)} Tm ${pdfString(text.text)} Tj ET`;
}

/** The drawing operators, one line per element, in the elements' order. */
export function pdfOperators(layout: PlotLayout, elements: readonly PlotElement[], pageHeight: number): string[] {
  const map = pointMapper(layout, pageHeight);
  const scale = POINTS_PER_MM * layout.factor;
  const centre = (p: PlotPoint) => ({ x: POINTS_PER_MM * (p.x * layout.factor + layout.tx), y: pageHeight - POINTS_PER_MM * (p.y * layout.factor + layout.ty) });
  const operators: string[] = [];
  // A dashed element sets its pattern and puts back the whole line after it.
  const dashed = (drawn: string, dashes: readonly number[] | undefined): string => {
    const dash = pdfDashOperator(dashes, layout.factor, POINTS_PER_MM);
    return dash === null ? drawn : `${dash} ${drawn} [] 0 d`;
  };
  for (const element of elements) {
    switch (element.kind) {
      case 'line':
        operators.push(dashed(`${map(element.from)} m ${map(element.to)} l S`, element.dashes));
        break;
      case 'circle': {
        const { x, y } = centre(element.center);
        const r = element.r * scale;
        const d = QUARTER * r;
        const p = (px: number, py: number) => `${fixed2(px)} ${fixed2(py)}`;
        operators.push(
          [
            `${p(x + r, y)} m`,
            `${p(x + r, y - d)} ${p(x + d, y - r)} ${p(x, y - r)} c`,
            `${p(x - d, y - r)} ${p(x - r, y - d)} ${p(x - r, y)} c`,
            `${p(x - r, y + d)} ${p(x - d, y + r)} ${p(x, y + r)} c`,
            `${p(x + d, y + r)} ${p(x + r, y + d)} ${p(x + r, y)} c`,
            'S',
          ].join(' '),
        );
        if (element.dashes) operators.push(dashed(operators.pop()!, element.dashes));
        break;
      }
      case 'rect':
        if (element.width > LARGEST_RECT && element.height > LARGEST_RECT) break;
        operators.push(`${map({ x: element.x, y: element.y + element.height })} ${fixed2(element.width * scale)} ${fixed2(element.height * scale)} re S`);
        break;
      case 'polyline': {
        const [first, ...rest] = element.points;
        const commands = [`${map(first!)} m`, ...rest.map((point) => `${map(point)} l`)];
        if (element.closed) commands.push('h');
        operators.push(dashed(`${commands.join(' ')} S`, element.dashes));
        break;
      }
      case 'curve': {
        const commands = [`${map(element.from)} m`, ...element.segments.map((s) => ('c1' in s ? `${map(s.c1)} ${map(s.c2)} ${map(s.to)} c` : `${map(s.to)} l`))];
        if (element.closed) commands.push('h');
        operators.push(dashed(`${commands.join(' ')} S`, element.dashes));
        break;
      }
      case 'arc': {
        const { x, y } = centre(element.center);
        operators.push(dashed(`${arcCurves(x, y, element.r * scale, element.start, element.sweep).join(' ')} S`, element.dashes));
        break;
      }
      case 'fill': {
        // f*: filled by the even-odd rule, as on screen.
        const commands = element.loops.map((loop) => [...loop.map((point, i) => `${map(point)} ${i === 0 ? 'm' : 'l'}`), 'h'].join(' '));
        operators.push(`${commands.join(' ')} f*`);
        break;
      }
      case 'text':
        operators.push(textOperators(element, map, scale));
        break;
      case 'clipStart': {
        // Saved state, the polygon as the clipping path (W n), undone at clipEnd.
        const [first, ...rest] = element.polygon;
        operators.push(first ? `q ${[`${map(first)} m`, ...rest.map((point) => `${map(point)} l`), 'h'].join(' ')} W n` : 'q');
        break;
      }
      case 'clipEnd':
        operators.push('Q');
        break;
      case 'other':
        break;
    }
  }
  return operators;
}

const byteLength = (text: string): number => new TextEncoder().encode(text).length;

/** The whole file as text (every byte of it is ASCII). */
export function plotPdf(layout: PlotLayout, elements: readonly PlotElement[]): string {
  const width = Math.max(1, layout.width * POINTS_PER_MM);
  const height = Math.max(1, layout.height * POINTS_PER_MM);
  const content = `q\n${pdfOperators(layout, elements, height).join('\n')}\nQ`;
  const withText = elements.some((element) => element.kind === 'text');
  const resources = withText ? ' /Resources << /Font << /F1 5 0 R >> >>' : '';
  const objects = [
    '1 0 obj<< /Type /Catalog /Pages 2 0 R >>endobj\n',
    '2 0 obj<< /Type /Pages /Kids [3 0 R] /Count 1 >>endobj\n',
    `3 0 obj<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ${fixed2(width)} ${fixed2(height)}]${resources} /Contents 4 0 R >>endobj\n`,
    `4 0 obj<< /Length ${byteLength(content)} >>stream\n${content}\nendstream\nendobj\n`,
  ];
  if (withText) objects.push('5 0 obj<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>endobj\n');
  const parts = ['%PDF-1.4\n'];
  let offset = byteLength(parts[0]!);
  const offsets: number[] = [];
  for (const object of objects) {
    offsets.push(offset);
    parts.push(object);
    offset += byteLength(object);
  }
  const size = objects.length + 1;
  parts.push(`xref\n0 ${size}\n0000000000 65535 f \n`);
  for (const at of offsets) parts.push(`${String(at).padStart(10, '0')} 00000 n \n`);
  parts.push(`trailer<< /Size ${size} /Root 1 0 R >>\nstartxref\n${offset}\n%%EOF\n`);
  return parts.join('');
}
