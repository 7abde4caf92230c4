import { describe, expect, it } from 'vitest';
import {
  BYLAYER_SWATCH,
  coordsText,
  formatColorDisplay,
  initialStatusState,
  polarAngleText,
  STATUS_TOGGLES,
  tileModeAfterClick,
  zoomText,
} from './statusFormat';

describe('the status bar texts', () => {
  it('start from the initial state', () => {
    expect(initialStatusState()).toEqual({
      cursorX: 0, cursorY: 0, zoom: 1, gridEnabled: true, snapEnabled: false, orthoEnabled: false, polarEnabled: false,
      osnapEnabled: true, currentLayer: '0', currentColor: 'ByLayer', currentLinetype: 'ByLayer', currentLineweight: 'ByLayer',
      polarAngle: 0, gridSize: 10, snapSize: 5, spaceMode: 'MSPACE',
    });
    expect(coordsText(0, 0)).toBe('X: 0.0000  Y: 0.0000');
  });

  it.each([
    [12.345678, -3, 'X: 12.3457  Y: -3.0000'],
    [1e6, 0.00005, 'X: 1000000.0000  Y: 0.0001'],
  ])('coordinates %d, %d read %s', (x, y, text) => expect(coordsText(x, y)).toBe(text));

  it.each([
    [1, '100%'],
    [0.125, '13%'],
    [12.5, '1250%'],
  ])('zoom %d reads %s', (scale, text) => expect(zoomText(scale)).toBe(text));

  it('shows the polar angle with one decimal and the toggles in order', () => {
    expect(polarAngleText(0)).toBe('0.0°');
    expect(polarAngleText(45.26)).toBe('45.3°');
    expect(STATUS_TOGGLES.map((toggle) => `${toggle.label} (${toggle.key})`)).toEqual(['栅格 (F7)', '捕捉 (F9)', '正交 (F8)', '极轴 (F10)', '对象捕捉 (F3)']);
  });

  it.each([
    ['MODEL', 0],
    ['MSPACE', 0],
    ['PSPACE', 1],
  ])('a click on %s asks for TILEMODE %d', (mode, tileMode) => expect(tileModeAfterClick(mode)).toBe(tileMode));
});

describe('formatColorDisplay', () => {
  it.each([
    ['ByLayer', BYLAYER_SWATCH, 'ByLayer'],
    ['BYLAYER', BYLAYER_SWATCH, 'ByLayer'],
    ['byblock', 'transparent', 'ByBlock'],
    ['1', '#FF0000', 'ACI 1'],
    ['7', '#FFFFFF', 'ACI 7'],
    ['8', '#808080', 'ACI 8'],
    ['9', '#C0C0C0', 'ACI 9'],
    ['10', 'hsl(0, 70%, 50%)', 'ACI 10'],
    ['40', 'hsl(108, 70%, 50%)', 'ACI 40'],
    ['255', 'hsl(882, 70%, 50%)', 'ACI 255'],
    ['#12ab34', '#12ab34', '#12ab34'],
    // Outside 1 to 255 a number is no colour index.
    ['0', '0', '0'],
    ['256', '256', '256'],
  ])('%s shows the swatch %s and the text %s', (value, swatch, text) => {
    expect(formatColorDisplay(value)).toEqual({ swatch, text });
  });
});
