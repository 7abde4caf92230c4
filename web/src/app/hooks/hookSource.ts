// What the automation hooks reach of the running page: the engine bridge, the
// renderer, the page's stores and the workspace parts they act through. The
// controller hands one of these over when it installs the hooks; the parts
// made later (tabs, viewports, plotting, dialogs) are asked for at each call.
import type { EngineBridge } from '../../bridge/engineBridge';
import type { SpaceMode } from '../../bridge/types';
import type { ViewportManager } from '../../layouts/viewportManager';
import type { CanvasRenderer } from '../../render/canvas/canvasRenderer';
import type { LayoutTabs } from '../../ui/layoutTabs/LayoutTabs';
import type { AttributeDialogPort } from '../attributes/attributeDialogFlows';
import type { ClientAttributes } from '../attributes/clientAttributes';
import type { PlotWiring } from '../plotting';
import type { Answer, Arguments } from './hookArguments';

export interface HookSource {
  readonly bridge: EngineBridge;
  readonly renderer: CanvasRenderer | null;
  /** The page's blocks, inserts and attribute visibility. */
  readonly attributes: ClientAttributes;
  /** Draws one frame at once, outside the animation-frame scheduling. */
  renderSync(): void;
  /** Requests a redraw. */
  render(): void;
  /** Prints a text on the command line. */
  flash(text: string): void;
  /** Runs a command line through the page's command table, as if typed. */
  execute(line: string): void;
  /** The open documents: their number, titles and the active one's title; null without tabs. */
  documents(): { count: number; titles: string[]; active: string | null } | null;
  /** The layout tabs; null where the page has none. */
  layoutTabs(): LayoutTabs | null;
  /** The client viewports, once made. */
  viewports(): ViewportManager | null;
  /**
   * Enters model or paper space through the layout tabs, which report the
   * change unless `report` is false (the status bar and overlays still follow).
   */
  switchSpace(mode: SpaceMode, options?: { report?: boolean }): void;
  /** Brings the viewport overlays in line with the active layout. */
  syncViewportOverlays(): void;
  /** The plot engine with its dialog, once made. */
  plotting(): PlotWiring | null;
  /** The attribute dialog, made on first use; null without a page. */
  attributeDialog(): AttributeDialogPort | null;
  /** Opens the dimension style dialog; false where the page has none. */
  openDimStyleDialog(): boolean;
  zoomExtents(): void;
  /** Whether the DWG converter guide is shown. */
  dwgGuideVisible(): boolean;
  showDwgConverterGuide(path?: string): void;
}

/** The active layout's name, "Model" without layout tabs. */
export const activeLayoutName = (source: HookSource): string => source.layoutTabs()?.getActiveLayout()?.name ?? 'Model';

/** One structured command: it reads its argument object and answers a plain object. */
export type HookCommand = (source: HookSource, args: Arguments) => Answer;
