// What the page tests of the WebGL back-end share: loading a drawing at a
// test view, and reading the picture as the user sees it (the 2D canvas with
// the GPU canvas over it) as RGB bytes, and its pixels.
import type { Page } from 'playwright-core';

/** The picture as the page shows it: the 2D canvas with the GPU canvas over it, as RGB bytes (base64). */
export function picture(page: Page): Promise<{ width: number; height: number; rgb: string }> {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas') as HTMLCanvasElement;
    const out = document.createElement('canvas');
    out.width = canvas.width;
    out.height = canvas.height;
    const ctx = out.getContext('2d')!;
    ctx.drawImage(canvas, 0, 0);
    const gl = document.querySelector('[data-testid="webgl-entity-layer"]') as HTMLCanvasElement | null;
    if (gl) ctx.drawImage(gl, 0, 0);
    const data = ctx.getImageData(0, 0, out.width, out.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i]!, data[i + 1]!, data[i + 2]!);
    return { width: out.width, height: out.height, rgb: btoa(text) };
  });
}

export type Picture = { width: number; height: number; bytes: Buffer };
export const decode = (p: { width: number; height: number; rgb: string }): Picture => ({ width: p.width, height: p.height, bytes: Buffer.from(p.rgb, 'base64') });

export const pixel = (p: Picture, sx: number, sy: number): number[] => {
  const i = (sy * p.width + sx) * 3;
  return [p.bytes[i]!, p.bytes[i + 1]!, p.bytes[i + 2]!];
};
export const distance = (a: number[], b: number[]) => Math.max(...a.map((v, i) => Math.abs(v - b[i]!)));

/** The page's background colour. */
export const BG = [0x12, 0x12, 0x1c];

/** A test view: pixels per unit, and the world origin's place from the canvas's lower left. */
export interface TestView {
  scale: number;
  offsetX: number;
  offsetY: number;
}

/** Loads a drawing through the automation hooks, sets the test view, hides the crosshair and draws; answers the load's status. */
export function loadAtView(page: Page, dxf: string, view: TestView): Promise<string> {
  return page.evaluate(
    ([dxf, view]) => {
      type Hooks = {
        bridge: { loadDxf(text: string): { status: string }; setView(scale: number, offsetX: number, offsetY: number): unknown };
        setOverlay(fields: object): void;
        renderSync(): void;
      };
      const hooks = (window as unknown as { __cad_test_hooks: Hooks }).__cad_test_hooks;
      const answer = hooks.bridge.loadDxf(dxf as string);
      const canvas = document.getElementById('canvas') as HTMLCanvasElement;
      const v = view as TestView;
      hooks.bridge.setView(v.scale, v.offsetX, canvas.height - v.offsetY);
      hooks.setOverlay({ crosshair: null });
      hooks.renderSync();
      return answer.status;
    },
    [dxf, view] as const,
  );
}
