// What the status bar shows, worked out apart from the elements: the
// coordinate text, the zoom as a percentage, the polar angle, the toggles in
// order and the colour with its swatch. The swatches follow the status bar's
// own short palette (grey 8 and 9, a hue wheel from 10 on), not the engine's
// colour table: they only hint at the colour, the drawing shows the real one.
import type { StatusToggle } from '../../app/drawingAids';

export interface StatusBarState {
  cursorX: number;
  cursorY: number;
  zoom: number;
  gridEnabled: boolean;
  snapEnabled: boolean;
  orthoEnabled: boolean;
  polarEnabled: boolean;
  osnapEnabled: boolean;
  currentLayer: string;
  currentColor: string;
  currentLinetype: string;
  currentLineweight: string;
  polarAngle: number;
  gridSize: number;
  snapSize: number;
  spaceMode: string;
}

export function initialStatusState(): StatusBarState {
  return {
    cursorX: 0,
    cursorY: 0,
    zoom: 1,
    gridEnabled: true,
    snapEnabled: false,
    orthoEnabled: false,
    polarEnabled: false,
    osnapEnabled: true,
    currentLayer: '0',
    currentColor: 'ByLayer',
    currentLinetype: 'ByLayer',
    currentLineweight: 'ByLayer',
    polarAngle: 0,
    gridSize: 10,
    snapSize: 5,
    spaceMode: 'MSPACE',
  };
}

export interface ToggleSpec {
  name: StatusToggle;
  label: string;
  key: string;
  field: 'gridEnabled' | 'snapEnabled' | 'orthoEnabled' | 'polarEnabled' | 'osnapEnabled';
}

/** The five toggles in the order they are shown (labels untranslated). */
export const STATUS_TOGGLES: readonly ToggleSpec[] = [
  { name: 'grid', label: '栅格', key: 'F7', field: 'gridEnabled' },
  { name: 'snap', label: '捕捉', key: 'F9', field: 'snapEnabled' },
  { name: 'ortho', label: '正交', key: 'F8', field: 'orthoEnabled' },
  { name: 'polar', label: '极轴', key: 'F10', field: 'polarEnabled' },
  { name: 'osnap', label: '对象捕捉', key: 'F3', field: 'osnapEnabled' },
];

export const coordsText = (x: number, y: number): string => `X: ${x.toFixed(4)}  Y: ${y.toFixed(4)}`;
export const zoomText = (scale: number): string => `${(scale * 100).toFixed(0)}%`;
export const polarAngleText = (degrees: number): string => `${degrees.toFixed(1)}°`;
export const toggleIndicator = (on: boolean): string => (on ? '●' : '○');

/** A click on the space mode goes to paper space from model space, else back to model space. */
export const tileModeAfterClick = (spaceMode: string): 0 | 1 => (spaceMode === 'MODEL' || spaceMode === 'MSPACE' ? 0 : 1);

export interface ColorDisplay {
  /** A CSS background for the swatch. */
  swatch: string;
  text: string;
}

/** The grey chequer that stands for "the layer's colour". */
export const BYLAYER_SWATCH = 'repeating-conic-gradient(#808080 0% 25%, #c0c0c0 0% 50%) 50% / 6px 6px';

/** The swatches of colour numbers 1 to 9. */
export const ACI_BASIC_SWATCHES: Readonly<Record<number, string>> = {
  1: '#FF0000',
  2: '#FFFF00',
  3: '#00FF00',
  4: '#00FFFF',
  5: '#0000FF',
  6: '#FF00FF',
  7: '#FFFFFF',
  8: '#808080',
  9: '#C0C0C0',
};

/** The swatch and text of a current-colour value: ByLayer, ByBlock, a colour index 1 to 255, or a "#" colour as it is. */
export function formatColorDisplay(value: string): ColorDisplay {
  const upper = value.trim().toUpperCase();
  if (upper === 'BYLAYER') return { swatch: BYLAYER_SWATCH, text: 'ByLayer' };
  if (upper === 'BYBLOCK') return { swatch: 'transparent', text: 'ByBlock' };
  if (/^\d+$/.test(upper)) {
    const index = Number(upper);
    if (index >= 1 && index <= 255) {
      const swatch = ACI_BASIC_SWATCHES[index] ?? `hsl(${Number((3.6 * (index - 10)).toFixed(1))}, 70%, 50%)`;
      return { swatch, text: `ACI ${index}` };
    }
  }
  return { swatch: value, text: value };
}
