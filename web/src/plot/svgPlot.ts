// The plot as an SVG document: the white sheet in millimetres and one group,
// placed by the plot layout, holding the drawing elements.
import type { PlotElement } from './plotElements';
import type { PlotLayout } from './plotLayout';

const STROKE = 'stroke="black" stroke-width="0.5" fill="none" vector-effect="non-scaling-stroke"';

/** The group's transform text, which the PDF writer reads back. */
export const groupTransform = (layout: PlotLayout): string => `translate(${layout.tx}, ${layout.ty}) scale(${layout.factor})`;

function elementSvg(element: PlotElement): string {
  switch (element.kind) {
    case 'line':
      return `<line x1="${element.from.x}" y1="${element.from.y}" x2="${element.to.x}" y2="${element.to.y}" ${STROKE}/>`;
    case 'circle':
      return `<circle cx="${element.center.x}" cy="${element.center.y}" r="${element.r}" ${STROKE}/>`;
    case 'arc': {
      // Drawn from its end to its start: on the sheet, whose y points down, that is the sweep flag's direction.
      const large = element.sweep > Math.PI ? 1 : 0;
      const { from, to, r } = element;
      return `<path d="M ${to.x} ${to.y} A ${r} ${r} 0 ${large} 1 ${from.x} ${from.y}" ${STROKE}/>`;
    }
    case 'polyline': {
      const [first, ...rest] = element.points;
      const d = [`M ${first!.x} ${first!.y}`, ...rest.map((p) => `L ${p.x} ${p.y}`)].join(' ') + (element.closed ? ' Z' : '');
      return `<path d="${d}" ${STROKE}/>`;
    }
    case 'rect':
      return `<rect x="${element.x}" y="${element.y}" width="${element.width}" height="${element.height}" ${STROKE}/>`;
    case 'fill': {
      const d = element.loops.map((loop) => loop.map((p, i) => `${i === 0 ? 'M' : 'L'} ${p.x} ${p.y}`).join(' ') + ' Z').join(' ');
      return `<path d="${d}" fill="black" fill-rule="evenodd" stroke="none"/>`;
    }
    case 'other':
      // A comment may not hold "--".
      return `<!-- ${element.type.replace(/-+/g, '-')} -->`;
  }
}

export function plotSvg(layout: PlotLayout, elements: readonly PlotElement[]): string {
  const { width, height } = layout;
  return [
    '<?xml version="1.0" encoding="UTF-8"?>',
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}mm" height="${height}mm" viewBox="0 0 ${width} ${height}">`,
    `<rect width="${width}" height="${height}" fill="white" stroke="#ccc" stroke-width="0.5"/>`,
    `<g transform="${groupTransform(layout)}">`,
    '  ' + elements.map(elementSvg).join('\n  '),
    '</g>',
    '</svg>',
  ].join('\n');
}
