// The texts of records drawn as glyphs: Text records (single-line and
// multiline, plain or rich), dimension labels and multileader texts. Each
// answers whether its text is on the GPU; false leaves it to the canvas
// (a glyph that does not fit the atlas), with nothing of it sent.
import type { DimensionLabel } from '../canvas/dimensionPainter';
import { readableAngle } from '../canvas/dimensionPainter';
import { fontFamilyFor } from '../canvas/fonts';
import { num, type Geometry } from '../canvas/recordValues';
import { runColor } from '../canvas/textPainter';
import { isRich, multileaderTextRecord, richMTextLines } from '../helpers';
import type { GlyphBatch } from './glyphBatch';
import { stretchedText } from '../helpers/stretchedText';
import { placePlainBlock, placeRichBlock, type BlockContext, type QuadList, type TextBlock } from './glyphText';

/** The family of dimension labels, as the canvas draws them. */
export const DIMENSION_FAMILY = 'monospace';
/** A dimension label's baseline below its anchor (em), so that the label is centred on it as on the canvas. */
export const DIMENSION_BASELINE = -0.3;

export interface TextFrame extends BlockContext {
  quads: QuadList;
  batch: GlyphBatch;
}

const finite = (...values: number[]) => values.every(Number.isFinite);

/** A coordinate: 0 when missing, as on the canvas; a number that is not finite stays so and draws nothing. */
const coord = (value: unknown): number => (typeof value === 'number' ? value : 0);

/** A text height: 2.5 when missing or not positive; a number that is not finite draws nothing. */
const heightOf = (value: unknown): number => (typeof value !== 'number' ? 2.5 : Number.isFinite(value) && value <= 0 ? 2.5 : value);

/** Width scale of a record: |factor| (1 near 0), negative when mirrored. */
function widthScale(factor: number, mirrored: boolean): number {
  const f = Math.abs(factor) < 1e-6 ? 1 : Math.abs(factor);
  return mirrored || factor < 0 ? -f : f;
}

/** Builds one block and sends it when every glyph fit; false when it did not fit. */
function sendBlock(frame: TextFrame, block: TextBlock, text: string, colorText: string): boolean {
  const { quads } = frame;
  quads.start(block);
  if (!finite(block.x, block.y, block.rotation, block.scaleX, block.size) || !(block.size > 0)) return true;
  const rich = richMTextLines(text, block.size);
  if (isRich(rich)) placeRichBlock(quads, frame, block, rich, colorText, runColor);
  else placePlainBlock(quads, frame, block, text, colorText);
  if (quads.overflow) return false;
  frame.batch.add(quads);
  return true;
}

/** A Text record's block (geometry keys from `g`), drawn in `colorText`. */
export function drawTextRecord(frame: TextFrame, record: Geometry, colorText: string): boolean {
  const recordFamily = fontFamilyFor(record.fontFile, record.styleName);
  const g = stretchedText(record, (t) => frame.atlas.advanceEm(t, recordFamily)) ?? record;
  const text = typeof g.text === 'string' ? g.text : '';
  if (text === '') return true;
  const height = heightOf(g.height);
  const block: TextBlock = {
    x: coord(g.x),
    y: coord(g.y),
    rotation: coord(g.rotation),
    scaleX: widthScale(num(g.widthFactor, 1), g.mirrorX === true),
    size: height,
    alignH: Math.round(num(g.alignmentH)),
    alignV: Math.round(num(g.alignmentV)),
    family: fontFamilyFor(g.fontFile, g.styleName),
    refWidth: num(g.referenceWidth),
  };
  return sendBlock(frame, block, text, colorText);
}

/** A dimension's labels: each one line in the monospace family, centred on its anchor and turned upright; all or none. */
export function drawDimensionLabels(frame: TextFrame, labels: readonly DimensionLabel[]): boolean {
  const { quads, atlas } = frame;
  quads.start({ x: 0, y: 0, rotation: 0, scaleX: 1, size: 1 });
  for (const label of labels) {
    if (label.text === '' || !finite(label.at.x, label.at.y, label.screenAngle, label.height) || !(label.height > 0)) continue;
    quads.setTransform({ x: label.at.x, y: label.at.y, rotation: -readableAngle(label.screenAngle), scaleX: 1, size: label.height });
    const c = frame.color(label.color);
    let pen = -atlas.advanceEm(label.text, DIMENSION_FAMILY) / 2;
    for (const char of label.text) {
      const g = atlas.getGlyph(char, DIMENSION_FAMILY);
      if (!g) return false;
      quads.glyph(g, pen, DIMENSION_BASELINE, 1, 1, c);
      pen += g.advanceEm;
    }
  }
  frame.batch.add(quads);
  return true;
}

/** A multileader's text, laid out as the Text record it stands for. */
export function drawMultileaderText(frame: TextFrame, g: Geometry, colorText: string): boolean {
  const text = multileaderTextRecord(g);
  return text === null || drawTextRecord(frame, text, colorText);
}
