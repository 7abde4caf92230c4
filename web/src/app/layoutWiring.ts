// The controller's layouts: the layout tabs (when the page has their
// container), the client viewports and their overlays over the canvas, and
// what each change prints and shows on the status bar. The controller
// creates one of these with its user-interface parts, synchronises the
// overlays at every redraw frame, and tells it when another drawing has been
// loaded into the engine.
import type { EngineBridge } from '../bridge/engineBridge';
import type { SpaceMode } from '../bridge/types';
import { t } from '../i18n';
import { ViewportManager, type StoredViewport, type ViewportStore } from '../layouts/viewportManager';
import { LayoutTabs, type SpaceSwitchOptions } from '../ui/layoutTabs/LayoutTabs';
import { ViewportOverlays, type OverlayView } from './viewportOverlays';
import type { StatusBarPort } from './workspaceParts';

export const LAYOUT_TABS_CONTAINER = 'layout-tabs-container';

export interface LayoutPorts {
  readonly bridge: EngineBridge;
  /** The tabs' container, when the page has one. */
  container: HTMLElement | null;
  /** The canvas, whose parent holds the viewport overlays; a stand-in without a parent shows none. */
  canvas: HTMLElement | null;
  view(): OverlayView | null;
  statusBar(): StatusBarPort | null;
  /** Prints a text on the command line and requests a redraw. */
  flash(text: string): void;
  render(): void;
  /** Tells the page setup and the plot which layout they serve. */
  layoutChosen(name: string): void;
}

const MODEL = { name: 'Model', isModel: true };

export class LayoutWiring {
  readonly tabs: LayoutTabs | null;
  readonly viewports: ViewportManager;
  private readonly overlays: ViewportOverlays;
  private readonly disposers: (() => void)[] = [];

  constructor(private readonly ports: LayoutPorts) {
    const { bridge } = ports;
    this.tabs = ports.container ? new LayoutTabs(ports.container, bridge) : null;
    this.viewports = new ViewportManager(undefined, engineViewportStore(bridge, (name) => this.paperLayoutId(name)));
    this.tabs?.syncFromWasm();
    this.tabs?.onLayoutChange((name, isModel) => this.layoutChanged(name, isModel));
    this.tabs?.onSpaceModeChange((mode) => this.spaceChanged(mode));

    this.viewports.onViewportChange((viewport) => {
      ports.statusBar()?.updateCoords(viewport.viewCenter.x, viewport.viewCenter.y);
      ports.flash(t('视口已激活: ') + viewport.id);
    });

    const parent = ports.canvas?.parentElement ?? null;
    this.overlays = new ViewportOverlays({
      parent,
      canvas: ports.canvas,
      view: () => ports.view(),
      viewports: this.viewports,
      activeLayout: () => this.tabs?.getActiveLayout() ?? MODEL,
      spaceMode: () => this.spaceMode(),
      viewportDoubleClicked: (id) => this.enterViewport(id),
      backgroundDoubleClicked: () => this.leaveViewport(),
    });
    if (parent) {
      this.disposers.push(
        this.viewports.bindViewportDoubleClick(parent, (id) => {
          if (this.spaceMode() === 'pspace') this.enteredViewport(id);
        }),
        this.viewports.bindPaperSpaceBackgroundDoubleClick(parent, () => {
          if (this.spaceMode() === 'mspace') this.leaveViewport();
        }),
      );
    }
  }

  /** Called at every redraw frame. */
  syncViewportOverlays(): void {
    this.overlays.sync();
  }

  /**
   * Another drawing is in the engine (a file opened, a document switched,
   * a new drawing): the tabs show its layouts, not the previous drawing's.
   */
  drawingLoaded(): void {
    this.viewports.forgetStored();
    const tabs = this.tabs;
    if (!tabs) return;
    tabs.syncFromWasm();
    const active = tabs.getActiveLayout();
    if (active) this.ports.bridge.layouts.currentId = active.id;
    this.ports.statusBar()?.updateSpaceMode(!active || active.isModel ? 'MODEL' : 'PSPACE');
    this.ports.render();
  }

  dispose(): void {
    for (const dispose of this.disposers.splice(0)) dispose();
    this.overlays.dispose();
    this.tabs?.destroy();
  }

  /** The engine's id of a paper layout the tabs hold, or null. */
  private paperLayoutId(name: string): number | null {
    const tab = this.tabs?.getLayouts().find((entry) => entry.name === name && !entry.isModel);
    return tab ? tab.id : null;
  }

  private spaceMode(): SpaceMode {
    return this.tabs?.getSpaceMode() ?? this.ports.bridge.getSpaceMode().mode;
  }

  private layoutChanged(name: string, isModel: boolean): void {
    const { ports } = this;
    ports.flash(t(isModel ? '切换到模型空间: ' : '切换到图纸空间: ') + name);
    ports.statusBar()?.updateSpaceMode(isModel ? 'MODEL' : 'PSPACE');
    ports.layoutChosen(name);
    const active = this.tabs?.getActiveLayout();
    if (active) ports.bridge.layouts.currentId = active.id;
    this.syncViewportOverlays();
    ports.render();
  }

  private spaceChanged(mode: SpaceMode): void {
    const { ports } = this;
    ports.statusBar()?.updateSpaceMode(mode === 'mspace' ? 'MSPACE' : 'PSPACE');
    ports.flash(t(mode === 'mspace' ? 'MSPACE - 模型空间编辑模式' : 'PSPACE - 图纸空间'));
    this.syncViewportOverlays();
    ports.render();
  }

  /**
   * Through the tabs, which report the change; without them through the
   * bridge. `report: false` is for a caller with its own message (or none):
   * the status bar and the overlays still follow.
   */
  switchSpace(mode: SpaceMode, { report = true }: SpaceSwitchOptions = {}): void {
    if (this.tabs) {
      if (mode === 'mspace') this.tabs.enterModelSpace({ report });
      else this.tabs.enterPaperSpace({ report });
      if (!report) this.showSpace(mode);
      return;
    }
    try {
      this.ports.bridge.setTileMode(mode === 'mspace' ? 1 : 0);
    } catch {
      // the space is shown as chosen; the engine stays where it was
    }
    if (report) this.spaceChanged(mode);
    else this.showSpace(mode);
  }

  private showSpace(mode: SpaceMode): void {
    this.ports.statusBar()?.updateSpaceMode(mode === 'mspace' ? 'MSPACE' : 'PSPACE');
    this.syncViewportOverlays();
  }

  /** A double click on a viewport's box: it becomes active and the user works in model space through it. */
  private enterViewport(id: string): void {
    if (this.viewports.activateViewport(id)) this.enteredViewport(id);
  }

  private enteredViewport(id: string): void {
    this.switchSpace('mspace');
    this.ports.flash(t`已进入视口 ${id} 的模型空间`);
  }

  /** A double click on the paper around the viewports, from model space: back to paper space. */
  private leaveViewport(): void {
    this.switchSpace('pspace');
    this.ports.statusBar()?.updateSpaceMode('PSPACE');
    this.ports.flash(t('PSPACE - 图纸空间模式'));
    this.ports.flash(t('已退出视口模型空间'));
  }
}

/** The drawing's VIEWPORT entities of each paper layout, through the engine. */
function engineViewportStore(bridge: EngineBridge, layoutId: (name: string) => number | null): ViewportStore {
  return {
    list(name) {
      const id = layoutId(name);
      if (id === null) return null;
      const answer = attempt(() => bridge.layoutViewports(id));
      if (!answer || answer.status !== 'ok' || !Array.isArray(answer.viewports)) return null;
      return (answer.viewports as unknown[]).filter(isStoredViewport);
    },
    save(name, viewport) {
      const id = layoutId(name);
      if (id === null) return null;
      const answer = attempt(() => bridge.setLayoutViewport(id, viewport));
      return answer?.status === 'ok' && typeof answer.id === 'string' ? answer.id : null;
    },
    remove(id) {
      return attempt(() => bridge.modifyErase([id]))?.status === 'ok';
    },
  };
}

/** A stand-in bridge without these operations answers nothing. */
function attempt<T>(call: () => T): T | null {
  try {
    return call();
  } catch {
    return null;
  }
}

function isStoredViewport(value: unknown): value is StoredViewport {
  if (typeof value !== 'object' || value === null) return false;
  const v = value as Record<string, unknown>;
  const numbers = [v.x, v.y, v.width, v.height, v.scale].every((n) => typeof n === 'number' && Number.isFinite(n));
  const center = v.viewCenter as Record<string, unknown> | undefined;
  return typeof v.id === 'string' && numbers && typeof center?.x === 'number' && typeof center.y === 'number' && typeof v.locked === 'boolean';
}
