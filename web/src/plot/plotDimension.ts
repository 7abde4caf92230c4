// A dimension on a plot: the construction the screen draws (extension and
// dimension lines, arrowheads or ticks, the label with the value the screen
// shows), taken from the renderers' own dimension geometry and drawn black.
import { dimensionGeometry, readableAngle } from '../render/canvas/dimensionPainter';
import type { DimensionSettings } from '../render/canvas/frameSettings';
import type { Geometry } from '../render/canvas/recordValues';
import type { PlotPoint } from './pageSetup';
import type { PlotElement } from './plotElements';
import { labelLine } from './plotText';

/** The elements of a dimension record; `at` maps a drawing point to the sheet, whose y points down as a screen's does. */
export function dimensionElements(g: Geometry, dim: DimensionSettings, at: (p: PlotPoint) => PlotPoint): PlotElement[] {
  const pieces = dimensionGeometry(g, dim, 'black', false, null);
  const elements: PlotElement[] = [];
  for (const line of pieces.lines) elements.push({ kind: 'line', from: at(line.a), to: at(line.b) });
  for (const arrow of pieces.arrows) elements.push({ kind: 'fill', loops: [arrow.triangle.map(at)] });
  for (const label of pieces.labels) {
    if (label.text !== '') elements.push(labelLine(label.text, at(label.at), readableAngle(label.screenAngle), label.height));
  }
  return elements;
}
