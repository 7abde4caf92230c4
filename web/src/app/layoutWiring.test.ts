// The controller's layout wiring over the bridge with a stand-in engine that
// has no layout operations (so the bridge's page-side layouts answer): what
// each change prints, shows on the status bar and hands the renderer.
import { describe, expect, it } from 'vitest';
import { EngineBridge } from '../bridge/engineBridge';
import type { ViewportRect } from '../render/canvas/overlayPainter';
import { fakeEngine, moduleWith } from '../testing/fakeEngine';
import { FakeDocument } from '../testing/fakeElements';
import { LayoutWiring } from './layoutWiring';
import type { StatusBarPort } from './workspaceParts';

async function setup() {
  const ok = () => '{"status":"ok"}';
  const bridge = new EngineBridge(moduleWith(fakeEngine({ enter_model_space: ok, enter_paper_space: ok })));
  await bridge.initialize();
  const printed: string[] = [];
  const spaces: string[] = [];
  const coords: string[] = [];
  const chosen: string[] = [];
  let rects: ViewportRect[] | undefined;
  const statusBar = {
    updateSpaceMode: (mode: string) => void spaces.push(mode),
    updateCoords: (x: number, y: number) => void coords.push(`${x},${y}`),
  } as unknown as StatusBarPort;
  const doc = new FakeDocument();
  const wiring = new LayoutWiring({
    bridge,
    container: doc.container as unknown as HTMLElement,
    canvas: null,
    view: () => ({ worldToScreen: (x, y) => ({ x, y }), setOverlay: (fields) => void (rects = fields.viewportRects) }),
    statusBar: () => statusBar,
    flash: (text) => void printed.push(text),
    render: () => undefined,
    layoutChosen: (name) => void chosen.push(name),
  });
  return { bridge, wiring, tabs: wiring.tabs!, printed, spaces, coords, chosen, rects: () => rects };
}

describe('the layout wiring', () => {
  it('on choosing a paper layout prints both texts, shows PSPACE, tells the page setup and the bridge, and shows the default viewport', async () => {
    const s = await setup();
    s.tabs.addLayout();
    s.printed.length = 0;
    s.spaces.length = 0;
    s.tabs.activateLayout('Layout1');
    expect(s.printed).toEqual(['切换到图纸空间: Layout1', 'PSPACE - 图纸空间']);
    expect(s.spaces).toEqual(['PSPACE', 'PSPACE']);
    expect(s.chosen.at(-1)).toBe('Layout1');
    expect(s.bridge.getSpaceMode()).toEqual({ status: 'ok', mode: 'pspace', layout_id: s.tabs.getActiveLayout()!.id });
    const [viewport] = s.wiring.viewports.getViewportsForLayout('Layout1');
    expect(viewport).toMatchObject({ x: -200, y: -200, width: 400, height: 400 });
    expect(s.rects()).toEqual([{ id: viewport!.id, x: -200, y: -200, width: 400, height: 400, active: true, locked: false, scale: 1 }]);
  });

  it('reports an activated viewport with its centre on the status bar', async () => {
    const s = await setup();
    const made = s.wiring.viewports.createViewport('Layout1', 0, 0, 10, 10);
    s.wiring.viewports.setViewportCamera(made.id, 3, 4);
    expect(s.coords).toEqual(['3,4']);
    expect(s.printed).toEqual([`视口已激活: ${made.id}`]);
  });

  it('back on Model shows MODEL and hands the renderer no rectangles', async () => {
    const s = await setup();
    s.tabs.addLayout();
    s.tabs.activateLayout('Layout1');
    s.tabs.activateLayout('Model');
    expect(s.printed.at(-1)).toBe('切换到模型空间: Model');
    expect(s.spaces.at(-1)).toBe('MODEL');
    expect(s.rects()).toEqual([]);
  });

  it('removing the active paper layout returns to Model in model space, TILEMODE 1', async () => {
    const s = await setup();
    s.tabs.addLayout();
    s.tabs.activateLayout('Layout1');
    expect(s.bridge.getSysvarValue('TILEMODE')).toBe(0);
    expect(s.tabs.removeLayout('Layout1')).toBe(true);
    expect(s.bridge.getSysvarValue('TILEMODE')).toBe(1);
    expect(s.bridge.getSpaceMode()).toEqual({ status: 'ok', mode: 'mspace', layout_id: 0 });
    expect(s.spaces.at(-1)).toBe('MODEL');
    expect(s.printed.at(-1)).toBe('切换到模型空间: Model');
    expect(s.tabs.getLayouts().map((tab) => tab.name)).toEqual(['Model']);
  });

  it('after another drawing is loaded shows its layouts', async () => {
    const s = await setup();
    s.tabs.addLayout();
    s.bridge.layouts.reset();
    s.wiring.drawingLoaded();
    expect(s.tabs.getLayouts().map((tab) => tab.name)).toEqual(['Model']);
    expect(s.spaces.at(-1)).toBe('MODEL');
  });
});
