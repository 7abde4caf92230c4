// What canvas input works with: the engine bridge's pointer operations, the
// renderer's overlay and coordinates, the controller's services (print,
// redraw, prompt, cursor, page events, the parts that may not exist yet) and
// the pointer state shared by the input modules.
import type { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult } from '../bridge/types';
import { screen, world, type ScreenPoint, type WorldPoint, type XY } from '../geometry/spaces';
import type { Overlay } from '../render/canvas/overlayPainter';
import type { CommandOption } from './commandOptions';
import type { SnapCycle } from './snapCycle';

export type InputBridge = Pick<
  EngineBridge,
  | 'isReady'
  | 'commandState'
  | 'pointerMove'
  | 'click'
  | 'rightClick'
  | 'enterText'
  | 'cancelCommand'
  | 'repeatLastCommand'
  | 'lastCommandName'
  | 'selectWindow'
  | 'selectByIds'
  | 'selectionIds'
  | 'clearSelection'
  | 'gripsFor'
  | 'gripSelect'
  | 'gripCycleMode'
  | 'gripEditDrag'
  | 'querySnap'
  | 'querySnapCandidates'
  | 'zoomAt'
  | 'pan'
  | 'zoomWindow'
  | 'zoomExtents'
  | 'setOsmode'
  | 'getSysvarNumber'
  | 'entityCount'
  | 'view'
> &
  // A selection's grips in one call, where the bridge offers it; what the
  // running command gathered and the data version, which the display follows.
  Partial<Pick<EngineBridge, 'gripsForIds' | 'commandSelectionIds' | 'dataVersion'>>;

/** What input needs of the renderer. */
export interface InputView {
  readonly dpr: number;
  screenToWorldCss(x: number, y: number): { x: number; y: number };
  setOverlay(fields: Partial<Overlay>): void;
  getOverlay(): Overlay;
}

/** A point pick the page makes itself (DIST, ID), or none. */
export type ClientPick = 'none' | 'dist-p1' | 'dist-p2' | 'id-p1';

export interface SnapResult {
  found: boolean;
  x: number;
  y: number;
  type: string;
}

/** The request the context menu is given. */
export interface ContextMenuRequest {
  x: number;
  y: number;
  commandOptions?: CommandOption[];
  activeCommand?: string;
  selectionCount?: number;
  entityId?: string;
}

export interface InputState {
  /** The world point last under the pointer, or the snap candidate Tab chose. */
  lastMouseWorld: WorldPoint;
  /** The world point under the pointer itself (Tab's cycle key). */
  pointerWorld: WorldPoint;
  /** The pointer in canvas CSS pixels. */
  pointerCss: ScreenPoint;
  /** Page pixels of the last pan step. */
  lastPan: XY;
  panning: boolean;
  spaceHeld: boolean;
  panTool: boolean;
  gripEdit: boolean;
  zoomWindowPending: boolean;
  /** ZOOM W's first corner when it was typed. */
  zoomWindowFirst: WorldPoint | null;
  /** The left press: its world point, page point, and whether the drag window shows. */
  winSelect: { x1: number; y1: number; active: boolean; downClient: XY | null };
  modify: ClientPick;
  distFirst: WorldPoint | null;
  snapCycle: SnapCycle | null;
  lastSnapAt: number;
  lastSnapResult: SnapResult | null;
  suppressContextMenu: boolean;
}

export function initialInputState(): InputState {
  return {
    lastMouseWorld: world(0, 0),
    pointerWorld: world(0, 0),
    pointerCss: screen(0, 0),
    lastPan: { x: 0, y: 0 },
    panning: false,
    spaceHeld: false,
    panTool: false,
    gripEdit: false,
    zoomWindowPending: false,
    zoomWindowFirst: null,
    winSelect: { x1: 0, y1: 0, active: false, downClient: null },
    modify: 'none',
    distFirst: null,
    snapCycle: null,
    lastSnapAt: 0,
    lastSnapResult: null,
    suppressContextMenu: false,
  };
}

export interface InputPorts {
  readonly bridge: InputBridge;
  readonly state: InputState;
  readonly canvas: { getBoundingClientRect(): { left: number; top: number } };
  /** The renderer, once there is one. */
  view(): InputView | null;
  /** False before the engine is ready and after disposal: input then does nothing. */
  live(): boolean;
  /** Milliseconds of the page's high-resolution clock. */
  now(): number;
  /** The distance display near the cursor is on (TOGGLE_DYN). */
  dynEnabled(): boolean;
  render(): void;
  /** Prints a text on the command line and requests a redraw. */
  flash(text: string): void;
  /** Shows an engine result on the command line: its message, its prompt. */
  showResult(result: EngineResult): void;
  setPrompt(text: string): void;
  setCursor(cursor: 'default' | 'grab' | 'grabbing'): void;
  /** Sends a page event on the document. */
  dispatch(type: string, detail: unknown): void;
  /** The selection changed: the controller's callback and the panels. */
  selectionChanged(ids: string[]): void;
  /** Feeds the property panel with the selection, when there is one. */
  feedPropertyPanel(ids: string[]): void;
  /** Opens the context menu, when there is one. */
  openContextMenu(request: ContextMenuRequest): void;
  /** The status bar's coordinates show the world point under the pointer. */
  showCoords(point: WorldPoint): void;
  /** The status bar's zoom follows the view's scale. */
  showViewScale(): void;
  /** Puts typed characters into the command-line field and focuses it. */
  typeIntoCommandLine(text: string): void;
  /** Closes the text window when it is open; answers whether it was. */
  closeTextWindow(): boolean;
  /** Escape also ends what the command line waits for (a ZOOM option, a PURGE confirmation). */
  endPendingAnswers(): void;
}

/** A command is active or waiting for input. */
export function commandActive(state: EngineResult): boolean {
  return state.status === 'active' || state.status === 'needs_input';
}

/** The canvas CSS point of a page position. */
export function canvasPoint(ports: InputPorts, page: XY): ScreenPoint {
  const box = ports.canvas.getBoundingClientRect();
  return screen(page.x - box.left, page.y - box.top);
}

/** The world point of a page position (the origin without a renderer). */
export function worldAt(ports: InputPorts, page: XY): WorldPoint {
  const view = ports.view();
  if (!view) return world(0, 0);
  const css = canvasPoint(ports, page);
  const point = view.screenToWorldCss(css.x, css.y);
  return world(point.x, point.y);
}

export const pagePoint = (event: { clientX: number; clientY: number }): XY => ({ x: event.clientX, y: event.clientY });
