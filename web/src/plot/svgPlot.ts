// The plot as an SVG document: the white sheet in millimetres and one group,
// placed by the plot layout, holding the drawing elements and texts.
import type { CurveSegment } from './plotCurves';
import { svgDashAttributes } from './plotDashes';
import type { PlotElement } from './plotElements';
import type { PlotLayout } from './plotLayout';
import type { PlotText } from './plotText';

const STROKE = 'stroke="black" stroke-width="0.5" fill="none" vector-effect="non-scaling-stroke"';
/** Helvetica first: the font whose widths placed the lines. */
const FONT = 'font-family="Helvetica, Arial, sans-serif" fill="black"';

const escapeXml = (text: string): string => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

function textSvg(element: PlotText): string {
  const { at, angle, widthFactor } = element;
  const turn = angle === 0 ? '' : ` rotate(${(angle * 180) / Math.PI})`;
  const stretch = widthFactor === 1 ? '' : ` scale(${widthFactor}, 1)`;
  const place = turn === '' && stretch === '' ? `x="${at.x}" y="${at.y}"` : `transform="translate(${at.x}, ${at.y})${turn}${stretch}"`;
  return `<text ${place} font-size="${element.height}" ${FONT}>${escapeXml(element.text)}</text>`;
}

/** The group's transform text, which the PDF writer reads back. */
export const groupTransform = (layout: PlotLayout): string => `translate(${layout.tx}, ${layout.ty}) scale(${layout.factor})`;

const curveStep = (s: CurveSegment): string => ('c1' in s ? `C ${s.c1.x} ${s.c1.y} ${s.c2.x} ${s.c2.y} ${s.to.x} ${s.to.y}` : `L ${s.to.x} ${s.to.y}`);

/** `factor`: sheet millimetres to a drawing unit, for dash lengths (the stroke does not scale with the group). */
function elementSvg(element: PlotElement, factor: number): string {
  const stroke = (dashes: readonly number[] | undefined) => STROKE + svgDashAttributes(dashes, factor);
  switch (element.kind) {
    case 'line':
      return `<line x1="${element.from.x}" y1="${element.from.y}" x2="${element.to.x}" y2="${element.to.y}" ${stroke(element.dashes)}/>`;
    case 'circle':
      return `<circle cx="${element.center.x}" cy="${element.center.y}" r="${element.r}" ${stroke(element.dashes)}/>`;
    case 'arc': {
      // Drawn from its end to its start: on the sheet, whose y points down, that is the sweep flag's direction.
      const large = element.sweep > Math.PI ? 1 : 0;
      const { from, to, r } = element;
      return `<path d="M ${to.x} ${to.y} A ${r} ${r} 0 ${large} 1 ${from.x} ${from.y}" ${stroke(element.dashes)}/>`;
    }
    case 'polyline': {
      const [first, ...rest] = element.points;
      const d = [`M ${first!.x} ${first!.y}`, ...rest.map((p) => `L ${p.x} ${p.y}`)].join(' ') + (element.closed ? ' Z' : '');
      return `<path d="${d}" ${stroke(element.dashes)}/>`;
    }
    case 'curve': {
      const d = [`M ${element.from.x} ${element.from.y}`, ...element.segments.map(curveStep)].join(' ') + (element.closed ? ' Z' : '');
      return `<path d="${d}" ${stroke(element.dashes)}/>`;
    }
    case 'rect':
      return `<rect x="${element.x}" y="${element.y}" width="${element.width}" height="${element.height}" ${STROKE}/>`;
    case 'fill': {
      const d = element.loops.map((loop) => loop.map((p, i) => `${i === 0 ? 'M' : 'L'} ${p.x} ${p.y}`).join(' ') + ' Z').join(' ');
      return `<path d="${d}" fill="black" fill-rule="evenodd" stroke="none"/>`;
    }
    case 'text':
      return textSvg(element);
    case 'clipStart': {
      const id = `clip${++clipCount}`;
      const d = element.polygon.map((p, i) => `${i === 0 ? 'M' : 'L'} ${p.x} ${p.y}`).join(' ');
      return `<clipPath id="${id}"><path d="${d} Z"/></clipPath><g clip-path="url(#${id})">`;
    }
    case 'clipEnd':
      return '</g>';
    case 'other':
      // A comment may not hold "--".
      return `<!-- ${element.type.replace(/-+/g, '-')} -->`;
  }
}

let clipCount = 0;

export function plotSvg(layout: PlotLayout, elements: readonly PlotElement[]): string {
  const { width, height } = layout;
  clipCount = 0;
  return [
    '<?xml version="1.0" encoding="UTF-8"?>',
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}mm" height="${height}mm" viewBox="0 0 ${width} ${height}">`,
    `<rect width="${width}" height="${height}" fill="white" stroke="#ccc" stroke-width="0.5"/>`,
    `<g transform="${groupTransform(layout)}">`,
    '  ' + elements.map((element) => elementSvg(element, layout.factor)).join('\n  '),
    '</g>',
    '</svg>',
  ].join('\n');
}
