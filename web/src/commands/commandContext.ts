// What the handlers of the command table may use: the engine bridge, the
// command-line modes, the pointer modes the view commands set, and the
// controller services that print, prompt, redraw and switch the drawing aids.
// The controller hands the dispatcher one of these.
import type { ClientAttributes } from '../app/attributes/clientAttributes';
import type { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult } from '../bridge/types';
import type { PlotEngine, PlotPreview, SheetOverflow } from '../plot/PlotEngine';
import type { PlotEntity } from '../plot/plotEntity';
import type { LayoutTabs } from '../ui/layoutTabs/LayoutTabs';
import type { ViewportManager } from '../layouts/viewportManager';
import type { InputState } from '../input/inputPorts';
import type { CommandSession } from './session';
import type { TypedPoint } from './lineRouting';

/** The open documents and their windows. */
export interface DocumentCommands {
  newDrawing(): void;
  arrangeWindows(mode: 'tile' | 'cascade' | 'icons'): void;
  closeAll(): void;
}

/** Opening and saving drawings. */
export interface FileCommands {
  open(): void;
  save(saveAs: boolean): void;
  /** Whether the desktop host has a DWG converter. */
  checkConverter(): void;
}

/** The workspace dialogs the command table opens, each made on first use. */
export interface DialogCommands {
  aliasEditor(): void;
  mlineStyles(): void;
  /** The attribute dialog's define mode; its definitions go to the current block on "确定". */
  attributeDefine(): void;
  /** The attribute dialog's edit mode, with no values. */
  attributeEdit(): void;
}

/** The dialogs that set the drawing's current styles, colour, linetype and lineweight. */
export type StyleDialogKind = 'dimstyle' | 'textstyle' | 'linetype' | 'color' | 'lineweight';

/** The external-reference panel as the command line reaches it. */
export interface XrefPanelCommands {
  /** Shows or hides the panel; false when the page has none. */
  toggle(): boolean;
  /** Lists the references in the panel again. */
  refresh(): void;
}

/** The page's plotter as the plot commands use it. */
export interface PlotPort {
  readonly plot: PlotEngine;
  /** The page-setup dialog; null where the page has none. */
  readonly dialog: { show(): void } | null;
  /** The entities a plot takes from the drawing. */
  entities(): PlotEntity[];
  /** Builds the preview of the drawing and shows it; says whether the drawing falls off the sheet. */
  preview(): { preview: PlotPreview; count: number; offSheet: SheetOverflow | null };
}

/** The workspace parts the client command families work on; each null until the page has made it. */
export interface WorkspaceParts {
  layoutTabs(): LayoutTabs | null;
  viewports(): ViewportManager | null;
  plotting(): PlotPort | null;
  /** The viewport boxes over the canvas follow the client viewports. */
  syncViewportOverlays(): void;
  /** The layer panel and the status bar's current layer follow the engine's layers. */
  syncLayersUi(): void;
  /** Shows a side panel and scrolls it into view. */
  revealPanel(panel: 'layers' | 'properties'): void;
  /** Empties the selection and takes its grips off the canvas. */
  clearSelection(): void;
}

export interface CommandContext {
  readonly bridge: EngineBridge;
  readonly session: CommandSession;
  /** The pointer modes ZOOM W and PAN switch on. */
  readonly pointer: Pick<InputState, 'zoomWindowPending' | 'panTool'>;
  readonly documents: DocumentCommands;
  readonly files: FileCommands;
  readonly dialogs: DialogCommands;
  /** The page's own blocks, inserts and attribute visibility. */
  readonly attributes: ClientAttributes;
  /** Layouts, viewports, plotting, the layer display and the selection. */
  readonly parts: WorkspaceParts;
  /** Whether a word starts a command: a page row, or a name or alias of the engine's table. */
  isCommand(word: string): boolean;
  /** Prints a text on the command line (when non-empty) and requests a redraw. */
  flash(text: string): void;
  /** Prints lines on the command line, one output entry each, empty lines included. */
  printLines(lines: readonly string[]): void;
  /** Offers data as a file download under a name; the name is never opened as a path. */
  download(name: string, type: string, data: BlobPart): void;
  readonly xrefPanel: XrefPanelCommands;
  /** Requests a redraw. */
  render(): void;
  /** Shows an engine result: its message once, its prompt, options and input mode. */
  showResult(result: EngineResult): void;
  setPrompt(text: string): void;
  setCursor(cursor: 'default' | 'grab'): void;
  /** The function-key toggle commands (TOGGLE_GRID, TOGGLE_OSNAP, ...); answers the printed text. */
  applyFnToggle(command: string): void;
  /** The status bar's zoom follows the view's scale. */
  showViewScale(): void;
  /** The status bar's space mode ("MSPACE", "PSPACE", "MODEL"). */
  showSpaceMode(mode: string): void;
  /** Toggles a drawing aid as its function key does; answers the new state, or null for no such aid. */
  toggleAid(command: string): boolean | null;
  /** Whether one of the page's own picks (DIST, ID, ZOOM W) waits for a point. */
  pickPending(): boolean;
  /** A point typed for the page's waiting pick, taken as a click there. */
  takeTypedPoint(point: TypedPoint): void;
  /** Starts a point pick the page makes itself (DIST, ID). */
  startClientPick(kind: 'DIST' | 'ID'): void;
  /** Enter: confirm the active command, else repeat the last one. */
  handleEnter(): void;
  /** Escape: cancel the command, or clear the selection. */
  cancelActive(): void;
  /** Pushes the engine's selection to the overlay and the panels. */
  syncSelectionUi(): void;
  toggleTextWindow(): void;
  /** Opens one of the style dialogs, making it on first use. */
  openStyleDialog(kind: StyleDialogKind): void;
  /** Sends an event on the page's window. */
  dispatchWindowEvent(type: string): void;
  /** The page's language and its change (which reloads the page). */
  locale(): 'zh-CN' | 'en';
  setLocale(locale: 'zh-CN' | 'en'): void;
}
