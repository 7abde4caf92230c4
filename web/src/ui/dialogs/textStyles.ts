// Text styles as the text style dialog keeps them in the page, and how its
// preview draws one. The engine gets only the chosen name and height.

export interface TextStyle {
  name: string;
  /** A font file name. */
  font: string;
  /** 0 when the height is not fixed. */
  height: number;
  widthFactor: number;
  /** Degrees. */
  obliqueAngle: number;
  isBackward: boolean;
  isUpsideDown: boolean;
}

const standard = (name: string, height: number): TextStyle => ({
  name,
  font: 'simplex.shx',
  height,
  widthFactor: 1,
  obliqueAngle: 0,
  isBackward: false,
  isUpsideDown: false,
});

/** The built-in styles, fresh. */
export const builtInTextStyles = (): TextStyle[] => [standard('Standard', 0), standard('Annotative', 2.5)];

/** A number field's text as a style value: text that does not parse counts as 0. */
export function styleNumber(text: string): number {
  const n = text.trim() === '' ? Number.NaN : Number(text);
  return Number.isFinite(n) ? n : 0;
}

export const PREVIEW_WIDTH = 240;
export const PREVIEW_HEIGHT = 60;
export const PREVIEW_TEXT = 'ABCabc123';

/** How the preview draws a style: the font size in pixels and the transform about the canvas centre. */
export interface PreviewDrawing {
  fontPx: number;
  /** The horizontal stretch, negative when mirrored. */
  scaleX: number;
  /** -1 when flipped upside down. */
  scaleY: number;
  /** The horizontal shift per pixel upwards that slants the text by the oblique angle. */
  slant: number;
}

export function previewDrawing(style: TextStyle): PreviewDrawing {
  return {
    fontPx: style.height > 0 ? Math.min(40, style.height * 4) : 20,
    scaleX: style.widthFactor * (style.isBackward ? -1 : 1),
    scaleY: style.isUpsideDown ? -1 : 1,
    slant: Math.tan((style.obliqueAngle * Math.PI) / 180),
  };
}

/** Draws the preview of a style on its canvas. */
export function drawPreview(canvas: HTMLCanvasElement, style: TextStyle): void {
  const context = canvas.getContext('2d');
  if (!context) return;
  const { fontPx, scaleX, scaleY, slant } = previewDrawing(style);
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.translate(canvas.width / 2, canvas.height / 2);
  context.scale(scaleX, scaleY);
  // Canvas y grows downwards, so a slant to the right shifts upper pixels by -y × tan.
  context.transform(1, 0, -slant, 1, 0, 0);
  context.fillStyle = '#000000';
  context.font = `${fontPx}px sans-serif`;
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.fillText(PREVIEW_TEXT, 0, 0);
}
