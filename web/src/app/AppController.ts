// The application controller: owns the engine bridge, the renderer and the
// user-interface parts, runs the client's start-up, schedules redraws and
// keeps the drawing-aid toggles in step with the engine's system variables.
// It only wires parts together: canvas input lives in input/, the command
// table and the routing of entered lines in commands/, the command line, the
// text window, the prompt display and the snap override menu in ui/.
import { mountAccount } from '../account/AccountButton';
import { getEngineBridge } from '../bridge/bridgeInstance';
import type { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult } from '../bridge/types';
import { COMMAND_AREAS, engineFallThrough } from '../commands/areas';
import type { CommandContext, StyleDialogKind } from '../commands/commandContext';
import { handleCommandLine } from '../commands/commandLineRouter';
import { CommandDispatcher } from '../commands/dispatcher';
import { newCommandSession, type CommandSession } from '../commands/session';
import { world, type WorldPoint } from '../geometry/spaces';
import { guideVisible } from '../files/converterGuide';
import { FileFlows } from '../files/fileFlows';
import { downloadBlob } from '../files/download';
import { offerDownload } from '../files/offerDownload';
import { getHostBridge, type HostBridge } from '../host/HostBridge';
import { engineText, engineTexts, getLocale, setLocale, t } from '../i18n';
import { CanvasInput, type ListenerTarget } from '../input/canvasInput';
import { IDLE_PROMPT } from '../input/clientPicks';
import { optionTexts } from '../input/commandOptions';
import { commandActive, initialInputState, type ContextMenuRequest, type InputPorts, type InputState } from '../input/inputPorts';
import { OsnapOverride } from '../input/osnapOverride';
import type { FrameClock } from '../input/pointerFrameLoop';
import { CanvasRenderer, type DrawingCanvas } from '../render/canvas/canvasRenderer';
import { CommandLine, type CommandCallback } from '../ui/commandLine/CommandLine';
import { commandCatalogue, type CatalogueEntry, type HistoryEntry } from '../ui/commandLine/commandCatalogue';
import { CommandNames } from '../commands/commandNames';
import { EngineFollower } from './engineFollower';
import { showAperture, showOsmode } from './snapPanelAnswers';
import { TextWindow, textWindowContent } from '../ui/commandLine/TextWindow';
import { ColorDialog } from '../ui/dialogs/ColorDialog';
import { dialogPageOf, type DialogPage } from '../ui/dialogs/dialogOverlay';
import { DimStyleDialog } from '../ui/dialogs/DimStyleDialog';
import { DimStyleManager } from '../ui/dialogs/DimStyleManager';
import { LinetypeDialog } from '../ui/dialogs/LinetypeDialog';
import { LineweightDialog } from '../ui/dialogs/LineweightDialog';
import { TextStyleDialog } from '../ui/dialogs/TextStyleDialog';
import { DynamicInput } from '../ui/DynamicInput';
import { AliasEditorDialog } from '../ui/dialogs/AliasEditorDialog';
import { AttributeDialog, type DialogDefinition } from '../ui/dialogs/AttributeDialog';
import { MlineStyleDialog } from '../ui/dialogs/MlineStyleDialog';
import { OsnapOverrideMenu } from '../ui/OsnapOverrideMenu';
import { defineThroughDialog, editThroughDialog, type AttributeDialogPort } from './attributes/attributeDialogFlows';
import { newClientAttributes, type ClientAttributes } from './attributes/clientAttributes';
import { exposeTestHooks } from './automationHooks';
import { DocumentSession } from './documentSession';
import { syncLayersUi } from './layerPanelAnswers';
import { feedPropertyPanel } from './propertyPanelAnswers';
import { browserSidePanels, NO_SIDE_PANELS, wireSidePanels, type PanelHost, type SidePanels } from './sidePanels';
import { syncXrefsUi } from './xrefPanelAnswers';
import { installQuitAnswer, leavePageQuestion } from './unsavedWork';
import { DrawingAids, type StatusToggle } from './drawingAids';
import { LAYOUT_TABS_CONTAINER, LayoutWiring } from './layoutWiring';
import { PlotWiring } from './plotting';
import { ModifiedSinceOpen } from './modifiedSinceOpen';
import { RedrawScheduler } from './redrawScheduler';
import { performanceTrace, type StartupTrace } from './startupTrace';
import { restoreStoredAliases, saveAliases, type StoredAlias } from './storedAliases';
import { browserWorkspace, contextMenuChoice, currentPropertyText, wireWorkspace, type StatusBarPort, type Workspace } from './workspaceParts';

export const READY_MESSAGE = 'Quillmar 引擎就绪。输入命令或点击工具栏开始绘图。';
const COMMAND_PLACEHOLDER = '输入命令或别名 (如 LINE, L, CIRCLE, C)...';
const VALUE_PLACEHOLDER = '键入数值（半径/角度）…';

export interface ControllerCallbacks {
  onEngineReady?: () => void;
  onSelectionChange?: (ids: string[]) => void;
}

/** The drawing canvas as the controller uses it. */
export type ControllerCanvas = DrawingCanvas &
  Pick<HTMLCanvasElement, 'addEventListener' | 'removeEventListener' | 'getBoundingClientRect'> & {
    style?: { cursor: string };
  };

/** What the controller prints to, prompts on and takes entered lines from. */
export interface OutputLine {
  addOutput(text: string): void;
  getOutputs(): string[];
  getHistory(): HistoryEntry[];
  setPrompt(text: string): void;
  setPlaceholder(text: string): void;
  /** When on, an entered line is passed whole, as typed. */
  setTextInputMode(on: boolean): void;
  onCommand(callback: CommandCallback): void;
  onCancel(callback: () => void): void;
  /** Appends typed characters to the input field and focuses it. */
  typeIntoInput(text: string): void;
  /** Where completion takes its catalogue from. */
  setCatalogueSource?(source: () => CatalogueEntry[]): void;
}

/** The text window over the page. */
export interface TextWindowPort {
  toggle(lines?: string): void;
  hide(): void;
  isVisible(): boolean;
}

/** The prompt display near the canvas. */
export interface PromptDisplay {
  update(prompt: string, options?: readonly string[]): void;
  clear(): void;
}

/** The page's document as the controller uses it: its events. */
export interface PageEvents extends ListenerTarget {
  dispatchEvent(event: Event): boolean;
}

/** The context menu, once the workspace has one. */
export interface ContextMenuPort {
  show(request: ContextMenuRequest): void;
}

/** What the redraw needs from the document tabs. */
export interface DocumentTabsPort {
  activeDocumentId(): string | null;
  markDirty(id: string): void;
}

type Listener = (event: Event) => void;

export type { AttributeDialogPort } from './attributes/attributeDialogFlows';

/** The page services the controller uses: the browser's by default, stand-ins in tests. */
export interface ControllerEnvironment {
  bridge: EngineBridge;
  frames: FrameClock;
  setTimer(callback: () => void, ms: number): void;
  window: PageEvents;
  document: PageEvents;
  /** Milliseconds of the page's high-resolution clock. */
  now(): number;
  addressSearch(): string;
  storage(): Pick<Storage, 'getItem' | 'setItem'> | null;
  hookTarget: Record<string, unknown>;
  createRenderer(canvas: ControllerCanvas, bridge: EngineBridge): CanvasRenderer;
  createCommandLine(containerId: string): OutputLine;
  /** The text window, made on first use. */
  createTextWindow(): TextWindowPort;
  /** The prompt display in the canvas's parent, when it has one. */
  createPromptDisplay(canvas: ControllerCanvas): PromptDisplay | null;
  /** The one-shot snap override menu. */
  createOsnapMenu(): { dispose(): void } | null;
  /** The menu bar, toolbar, status bar, shortcut table and context menu. */
  createWorkspace(): Workspace;
  /** The account button on the menu bar, which starts re-checking a stored sign-in; null without a menu bar. */
  mountAccount(): { dispose(): void } | null;
  /** A container of the page layout, when it exists. */
  findElement(id: string): HTMLElement | null;
  /** The page's document for the file flows' input, downloads and dialogs; null where there is none. */
  page: Document | null;
  /** The channel to the desktop host (browser mode without one). */
  host: HostBridge;
  /** Writes text to the clipboard. */
  copyText(text: string): Promise<void>;
  /** Asks the user a yes-or-no question. */
  confirm(question: string): boolean;
  /** Tells the user of a refusal in a dialog. */
  alert(text: string): void;
  /** The attribute dialog, made on first use; null where the page has no document. */
  createAttributeDialog(): AttributeDialogPort | null;
  /** The layer, property, external-reference and object-snap settings panels. */
  createSidePanels(): SidePanels;
  trace: StartupTrace;
}

type EnvironmentDefaults = { [K in keyof ControllerEnvironment]: () => ControllerEnvironment[K] };

/** The browser's own services, each made only when the caller gives no stand-in. */
const BROWSER: EnvironmentDefaults = {
  bridge: () => getEngineBridge(),
  frames: () => ({
    requestFrame: (callback) => requestAnimationFrame(() => callback()),
    cancelFrame: (handle) => cancelAnimationFrame(handle),
  }),
  setTimer: () => (callback, ms) => void setTimeout(callback, ms),
  window: () => window,
  document: () => document,
  now: () => () => performance.now(),
  addressSearch: () => () => location.search,
  storage: () => () => {
    try {
      return localStorage;
    } catch {
      return null;
    }
  },
  hookTarget: () => window as unknown as Record<string, unknown>,
  createRenderer: () => (canvas, bridge) => new CanvasRenderer(canvas, bridge),
  createCommandLine: () => (id) => new CommandLine(id),
  createTextWindow: () => () => new TextWindow(document),
  createPromptDisplay: () => (canvas) => {
    const parent = (canvas as unknown as HTMLCanvasElement).parentElement;
    return parent ? new DynamicInput(parent) : null;
  },
  createOsnapMenu: () => () => new OsnapOverrideMenu(),
  createWorkspace: () => browserWorkspace,
  mountAccount: () => () => mountAccount(),
  findElement: () => (id) => (typeof document === 'undefined' ? null : document.getElementById(id)),
  confirm: () => (question) => window.confirm(question),
  alert: () => (text) => window.alert(text),
  createAttributeDialog: () => () => (typeof document === 'undefined' ? null : new AttributeDialog(document)),
  page: () => (typeof document === 'undefined' ? null : document),
  host: () => getHostBridge(),
  copyText: () => (text) => navigator.clipboard.writeText(text),
  createSidePanels: () => browserSidePanels,
  trace: () => performanceTrace,
};

function withBrowserDefaults(given: Partial<ControllerEnvironment>): ControllerEnvironment {
  const environment: Record<string, unknown> = { ...given };
  for (const [key, make] of Object.entries(BROWSER)) environment[key] ??= make();
  return environment as unknown as ControllerEnvironment;
}

export class AppController {
  readonly bridge: EngineBridge;
  renderer: CanvasRenderer | null = null;
  commandLine: OutputLine | null = null;
  statusBar: StatusBarPort | null = null;
  documentTabs: DocumentTabsPort | null = null;
  /** The open documents, their tabs and windows (made with the user-interface parts). */
  documents: DocumentSession | null = null;
  /** Open, save, import and drag and drop (made at start-up when the page has a document). */
  files: FileFlows | null = null;
  dynamicInput: PromptDisplay | null = null;
  contextMenu: ContextMenuPort | null = null;
  textWindow: TextWindowPort | null = null;
  /** The side panels, once the workspace has them. */
  panels: SidePanels = NO_SIDE_PANELS;
  /** The layout tabs, the client viewports and their overlays (made with the user-interface parts). */
  layouts: LayoutWiring | null = null;
  /** The plot engine, the page-setup dialog and the preview window. */
  plotting: PlotWiring | null = null;
  /** The alias editor, the multiline style dialog and the attribute dialog, made on first use. */
  aliasDialog: AliasEditorDialog | null = null;
  mlstyleDialog: MlineStyleDialog | null = null;
  attributeDialog: AttributeDialogPort | null = null;
  /** The page's own blocks, inserts and attribute visibility. */
  readonly attributes: ClientAttributes = newClientAttributes();
  /** The engine's alias table before the stored aliases were replayed. */
  private aliasStartupTable: StoredAlias[] = [];
  /** The style, colour and lineweight dialogs, each made when first opened. */
  dimStyleDialog: DimStyleDialog | null = null;
  textStyleDialog: TextStyleDialog | null = null;
  linetypeDialog: LinetypeDialog | null = null;
  colorDialog: ColorDialog | null = null;
  lineWeightDialog: LineweightDialog | null = null;
  /** The named dimension style presets (made with the user-interface parts). */
  dimStyleManager: DimStyleManager | null = null;
  /** LISP mode and the answers a ZOOM or PURGE waits for. */
  readonly session: CommandSession = newCommandSession();
  /** The pointer modes and points shared by the canvas input modules. */
  readonly inputState: InputState = initialInputState();
  switchingDoc = false;
  disposed = false;
  private readonly disposers: (() => void)[] = [];
  private readonly env: ControllerEnvironment;
  private readonly redraws: RedrawScheduler;
  private readonly input: CanvasInput;
  private readonly osnapOverride: OsnapOverride;
  private readonly dispatcher: CommandDispatcher<CommandContext>;
  /** The panels and the status bar follow the engine at each drawn frame. */
  private readonly follower: EngineFollower;
  /** Command names and aliases as the engine's table has them. */
  private readonly names: CommandNames;
  private readonly commandContext: CommandContext;
  private readonly aids: DrawingAids;
  private readonly modifiedSinceOpen = new ModifiedSinceOpen();
  /** Texts printed before the command line exists, shown when it is made. */
  private readonly pendingOutput: string[] = [];

  constructor(
    readonly canvas: ControllerCanvas,
    readonly callbacks: ControllerCallbacks = {},
    environment: Partial<ControllerEnvironment> = {},
  ) {
    this.env = withBrowserDefaults(environment);
    this.bridge = this.env.bridge;
    this.bridge.onEngineFailure = (operation, message) => this.flash(t('引擎调用失败: ') + `${operation}: ${message}`);
    this.redraws = new RedrawScheduler(this.env.frames.requestFrame, () => this.drawFrame());
    this.input = new CanvasInput(this.inputPorts(), this.env.frames);
    this.osnapOverride = new OsnapOverride(this.bridge, (text) => this.flash(text));
    this.aids = new DrawingAids(this.bridge);
    const context: CommandContext = {
      bridge: this.bridge,
      session: this.session,
      pointer: this.inputState,
      documents: {
        newDrawing: () => this.documents?.newDrawing(),
        arrangeWindows: (mode) => this.documents?.arrangeWindows(mode),
        closeAll: () => this.documents?.mdiCloseAll(),
      },
      files: {
        open: () => this.files?.openFile(),
        save: (saveAs) => void this.files?.saveFile(saveAs),
        checkConverter: () => void this.files?.checkConverter(),
      },
      dialogs: {
        aliasEditor: () => this.openAliasEditor(),
        mlineStyles: () => this.openMlineStyles(),
        attributeDefine: () => this.openAttributeDefine(),
        attributeEdit: () => this.openAttributeEdit(),
      },
      attributes: this.attributes,
      parts: {
        layoutTabs: () => this.layoutTabs,
        viewports: () => this.viewportManager,
        plotting: () => this.plotting,
        syncViewportOverlays: () => this.syncViewportOverlays(),
        syncLayersUi: () => this.syncLayersUi(),
        clearSelection: () => this.input.selection.clear(),
        revealPanel: (panel) => this.revealPanel(panel),
      },
      isCommand: (word) => this.dispatcher.reaches(word) || this.names.resolve(word) !== null,
      flash: (text) => this.flash(text),
      printLines: (lines) => this.printLines(lines),
      download: (name, type, data) => {
        const page = this.env.page;
        if (page) downloadBlob(name, type, data, page);
      },
      xrefPanel: {
        toggle: () => {
          const panel = this.panels.xrefPanel;
          panel?.toggle();
          return panel !== null;
        },
        refresh: () => this.syncXrefsUi(),
      },
      render: () => this.render(),
      showResult: (result) => this.updateCommandLinePrompt(result),
      setPrompt: (text) => this.setPrompt(text),
      setCursor: (cursor) => this.setCursor(cursor),
      applyFnToggle: (command) => this.applyFnToggle(command),
      showViewScale: () => this.showViewScale(),
      showSpaceMode: (mode) => this.statusBar?.updateSpaceMode(mode),
      toggleAid: (command) => {
        const on = this.aids.toggle(command);
        if (on !== null) this.syncStatusToggles();
        return on;
      },
      startClientPick: (kind) => this.input.picks.start(kind),
      pickPending: () => this.input.typedPicks.waiting(),
      takeTypedPoint: (point) => void this.input.typedPicks.take(point),
      handleEnter: () => this.handleEnter(),
      cancelActive: () => this.cancelActive(),
      syncSelectionUi: () => this.syncSelectionUi(),
      toggleTextWindow: () => this.toggleTextWindow(),
      openStyleDialog: (kind) => this.openStyleDialog(kind),
      dispatchWindowEvent: (type) => void this.env.window.dispatchEvent(new CustomEvent(type)),
      locale: () => getLocale(),
      setLocale: (locale) => setLocale(locale),
    };
    this.commandContext = context;
    this.names = new CommandNames(this.bridge);
    this.follower = new EngineFollower(this.bridge, () => this.showEngineSettings());
    this.dispatcher = new CommandDispatcher(COMMAND_AREAS, context, engineFallThrough, (word) =>
      this.bridge.isReady() ? this.names.resolve(word) : null,
    );
  }

  /** The world point last under the pointer. */
  get lastMouseWorld(): WorldPoint {
    return this.inputState.lastMouseWorld;
  }

  /** What canvas input may use of the controller. */
  private inputPorts(): InputPorts {
    return {
      bridge: this.bridge,
      state: this.inputState,
      canvas: this.canvas,
      view: () => this.renderer,
      live: () => !this.disposed && this.bridge.isReady(),
      now: () => this.env.now(),
      dynEnabled: () => this.dynEnabled,
      render: () => this.render(),
      flash: (text) => this.flash(text),
      showResult: (result) => this.updateCommandLinePrompt(result),
      setPrompt: (text) => this.setPrompt(text),
      setCursor: (cursor) => this.setCursor(cursor),
      dispatch: (type, detail) => void this.env.document.dispatchEvent(new CustomEvent(type, { detail })),
      selectionChanged: (ids) => this.callbacks.onSelectionChange?.(ids),
      feedPropertyPanel: (ids) => feedPropertyPanel(this.panelHost, ids),
      openContextMenu: (request) => this.contextMenu?.show(request),
      showCoords: (point) => this.statusBar?.updateCoords(point.x, point.y),
      showViewScale: () => this.showViewScale(),
      typeIntoCommandLine: (text) => this.commandLine?.typeIntoInput(text),
      closeTextWindow: () => {
        if (!this.textWindow?.isVisible()) return false;
        this.textWindow.hide();
        return true;
      },
      endPendingAnswers: () => this.endPendingAnswers(),
    };
  }

  // ---- start-up -----------------------------------------------------------------

  /** Loads the engine and wires every part; rejects when the engine cannot be loaded. */
  async initialize(): Promise<void> {
    const trace = this.env.trace;
    await this.bridge.initialize();
    if (this.disposed) return;
    trace('engine-loaded');
    this.modifiedSinceOpen.markOpened(this.bridge.dataVersion());

    const renderer = this.env.createRenderer(this.canvas, this.bridge);
    this.renderer = renderer;
    renderer.setOnBackendFallback(() => this.flash(t('渲染后端: WebGL 上下文丢失，已自动回退 Canvas2D')));
    trace('renderer-created');
    renderer.resize();
    trace('renderer-sized');
    this.bridge.zoomExtents();
    trace('zoomed-to-extents');

    if (new URLSearchParams(this.env.addressSearch()).get('renderBackend') !== 'canvas') {
      try {
        const enabled = await renderer.enableWebGl();
        if (this.disposed) return;
        if (!enabled) this.flash(t('渲染后端: WebGL 不可用，已回退 Canvas2D'));
      } catch {
        // the Canvas2D renderer stays
      }
      if (this.disposed) return;
      trace('webgl-tried');
    }

    this.setupCanvasEvents();
    trace('canvas-input-wired');
    this.setupUi();
    this.setupFileIo();
    // The start-up has filled the status bar and the layer panel; the
    // object-snap panel shows the drawing's OSMODE from the start.
    this.showOsmodeInPanel();
    this.follower.prime();

    this.render();
    trace('first-frame-requested');
    this.callbacks.onEngineReady?.();
    trace('engine-ready-told');
    this.flash(t(READY_MESSAGE));
    trace('ready-message-printed');
    if (this.bridge.getSysvarNumber('TILEMODE') !== 1) this.bridge.setSysvar('TILEMODE', '1');
    trace('tilemode-checked');
    exposeTestHooks(this.env.hookTarget, {
      bridge: this.bridge,
      renderer: this.renderer,
      attributes: this.attributes,
      renderSync: () => this.drawFrame(),
      render: () => this.render(),
      flash: (text) => this.flash(t(text)),
      execute: (line) => this.execute(line),
      documents: () => this.documents?.state() ?? null,
      layoutTabs: () => this.layoutTabs,
      viewports: () => this.viewportManager,
      switchSpace: (mode, options) => this.layouts?.switchSpace(mode, options),
      syncViewportOverlays: () => this.syncViewportOverlays(),
      plotting: () => this.plotting,
      attributeDialog: () => this.attributeDialogOnPage(),
      openDimStyleDialog: () => {
        if (!this.dialogPage()) return false;
        this.openDimStyleDialog();
        return true;
      },
      zoomExtents: () => void this.bridge.zoomExtents(),
      dwgGuideVisible: () => (this.env.page ? guideVisible(this.env.page) : false),
      showDwgConverterGuide: (path) => this.files?.showDwgConverterGuide(path),
    });
    trace('hooks-installed');
    this.env.setTimer(() => {
      if (this.disposed) return;
      this.renderer?.resize();
      this.render();
      trace('deferred-redraw');
    }, 0);
  }

  private listen(target: ListenerTarget, type: string, listener: Listener, options?: AddEventListenerOptions): void {
    target.addEventListener(type, listener, options);
    this.disposers.push(() => target.removeEventListener(type, listener));
  }

  /** Canvas input (input/); every listener it adds is removed on disposal. */
  private setupCanvasEvents(): void {
    const listen = (target: ListenerTarget, type: string, listener: Listener, options?: AddEventListenerOptions) =>
      this.listen(target, type, listener, options);
    const stop = this.input.install(this.canvas, this.env.window, listen);
    this.disposers.push(stop);
  }

  /**
   * The user-interface parts, each in its container: the menu bar, toolbar
   * and status bar first (the account button at the menu bar's right end),
   * then the command line, then the shortcut table and the context menu with
   * their page events, the side panels and the document tabs.
   */
  private setupUi(): void {
    const workspace = this.env.createWorkspace();
    wireWorkspace(workspace, this);
    const account = this.env.mountAccount();
    if (account) this.disposers.push(() => account.dispose());
    this.statusBar = workspace.statusBar;
    this.syncStatusToggles();
    this.syncDrawingAidStatus();
    this.showViewScale();

    this.commandLine = this.env.createCommandLine('command-line-container');
    for (const text of this.pendingOutput.splice(0)) this.commandLine.addOutput(text);
    this.commandLine.onCommand((first, rest) => this.handleCommandLine(first, rest));
    this.commandLine.onCancel(() => this.cancelActive());
    this.commandLine.setCatalogueSource?.(() => (this.bridge.isReady() ? commandCatalogue(this.names.rows(), t) : []));
    const menu = this.env.createOsnapMenu();
    if (menu) this.disposers.push(() => menu.dispose());
    this.dynamicInput = this.env.createPromptDisplay(this.canvas);
    this.env.trace('command-line-created');

    this.panels = this.env.createSidePanels();
    wireSidePanels(this.panels, this.panelHost);
    this.disposers.push(() => this.panels.xrefPanel?.destroy());

    const page = this.env.document;
    const detailOf = (event: Event): Record<string, unknown> => {
      const detail = (event as CustomEvent<unknown>).detail;
      return typeof detail === 'object' && detail !== null ? (detail as Record<string, unknown>) : {};
    };
    this.listen(page, 'shortcut:command', (event) => {
      const command = detailOf(event).command;
      if (typeof command === 'string') this.execute(command);
    });
    this.listen(page, 'contextmenu:command', (event) => {
      const command = detailOf(event).command;
      if (typeof command !== 'string') return;
      const choice = contextMenuChoice(command);
      if ('line' in choice) this.execute(choice.line);
      else this.enterOption(choice.option);
    });
    this.listen(page, 'osnap-override:selected', (event) => {
      if (this.bridge.isReady() && !this.disposed) this.osnapOverride.choose(detailOf(event).mode);
    });
    this.listen(page, 'point:input', () => this.osnapOverride.pointPicked());
    for (const part of [workspace.shortcuts, workspace.contextMenu]) if (part) this.disposers.push(() => part.dispose());
    this.contextMenu = workspace.contextMenu;

    this.setupDocuments();
    this.setupLayouts();
    this.dimStyleManager = new DimStyleManager();

    const { restored, startupTable } = restoreStoredAliases(this.bridge, this.env.storage());
    this.aliasStartupTable = startupTable;
    if (restored > 0) this.flash(t`已恢复 ${restored} 条自定义别名`);
    this.env.trace('aliases-restored');
  }

  /** The document tabs with the first document, and the windows over the drawing area. */
  private setupDocuments(): void {
    const env = this.env;
    const documents = new DocumentSession(
      {
        engine: this.bridge,
        flash: (text) => this.flash(text),
        render: () => this.render(),
        confirm: (question) => env.confirm(question),
        syncLayersUi: () => this.syncLayersUi(),
        showZoom: () => this.showViewScale(),
        setSwitching: (on) => void (this.switchingDoc = on),
        drawingModified: () => this.drawingModified(),
        documentOpened: () => this.documentOpened(),
        drawingSaved: (version) => this.modifiedSinceOpen.markSaved(version),
        dispatchPageEvent: (type, detail) => void env.document.dispatchEvent(new CustomEvent(type, { detail })),
        now: () => Date.now(),
        drawingArea: () => this.drawingArea(),
        placeCanvas: (box) => this.placeCanvas(box),
      },
      { tabs: env.findElement('mdi-tab-container'), viewports: env.findElement('mdi-viewport-container') },
    );
    this.documents = documents;
    this.documentTabs = {
      activeDocumentId: () => documents.activeDocumentId(),
      markDirty: (id) => documents.tabs.markDirty(id),
    };
    // Leaving the page, or quitting the desktop program, must not drop unsaved drawings unasked.
    this.listen(env.window, 'beforeunload', leavePageQuestion(documents));
    this.disposers.push(installQuitAnswer(env.window as unknown as Record<string, unknown>, documents));
  }

  /** The layout tabs (where the page has their container) and the client viewports over the canvas. */
  private setupLayouts(): void {
    const plotting = new PlotWiring({
      bridge: this.bridge,
      page: this.env.page,
      print: () => (this.env.window as unknown as { print?: () => void }).print?.(),
      activeLayoutId: () => this.layoutTabs?.getActiveLayout()?.id ?? null,
      flash: (text) => this.flash(text),
      render: () => this.render(),
    });
    this.plotting = plotting;
    const layouts = new LayoutWiring({
      bridge: this.bridge,
      container: this.env.findElement(LAYOUT_TABS_CONTAINER),
      canvas: this.canvas as unknown as HTMLElement,
      view: () => this.renderer,
      statusBar: () => this.statusBar,
      flash: (text) => this.flash(text),
      render: () => this.render(),
      layoutChosen: (name) => plotting.layoutChosen(name),
    });
    this.layouts = layouts;
    this.disposers.push(() => layouts.dispose(), () => plotting.dialog?.hide());
    plotting.layoutChosen(layouts.tabs?.getActiveLayout()?.name ?? 'Model');
  }

  get layoutTabs(): LayoutWiring['tabs'] {
    return this.layouts?.tabs ?? null;
  }
  get viewportManager(): LayoutWiring['viewports'] | null {
    return this.layouts?.viewports ?? null;
  }

  /** The file flows (open, save, import, drag and drop), through the host or the browser. */
  private setupFileIo(): void {
    const env = this.env;
    const documents = this.documents;
    if (!env.page || !documents) return;
    const files = new FileFlows(
      {
        bridge: this.bridge,
        documents,
        host: env.host,
        page: env.page,
        flash: (text) => this.flash(text),
        render: () => this.render(),
        resizeRenderer: () => this.renderer?.syncBufferToCss(),
        syncLayersUi: () => this.syncLayersUi(),
        setTimer: (callback, ms) =>
          env.setTimer(() => {
            if (!this.disposed) callback();
          }, ms),
        execute: (line) => this.execute(line),
      },
      {
        canvas: this.canvas as unknown as HTMLElement,
        window: env.window as unknown as Record<string, unknown>,
        copyText: (text) => env.copyText(text),
        onDispose: (dispose) => this.disposers.push(dispose),
      },
    );
    this.files = files;
    files.setupFileIo();
  }

  // ---- redraws ------------------------------------------------------------------

  /** Requests a redraw; at most one is pending per animation frame. */
  render(): void {
    if (!this.disposed) this.redraws.request();
  }

  private drawFrame(): void {
    if (this.disposed || !this.renderer) return;
    if (this.bridge.isReady()) {
      this.follower.follow();
      this.input.follower.follow();
    }
    // Before the drawing, so this frame already paints the viewports' rectangles.
    this.syncViewportOverlays();
    this.renderer.render();
    const tabs = this.documentTabs;
    const active = tabs?.activeDocumentId() ?? null;
    if (tabs && active !== null && !this.switchingDoc && this.drawingModified()) tabs.markDirty(active);
  }

  /** The paper-space viewports of the active layout over the canvas. */
  syncViewportOverlays(): void {
    if (!this.disposed) this.layouts?.syncViewportOverlays();
  }

  /** True when the drawing changed since it was opened (not merely because it was opened). */
  drawingModified(): boolean {
    return this.modifiedSinceOpen.isModified(this.bridge.isModified(), this.bridge.dataVersion());
  }

  /** Called by the file flows when a drawing has been opened, so opening it does not count as a change. */
  documentOpened(): void {
    this.modifiedSinceOpen.markOpened(this.bridge.dataVersion());
    this.layouts?.drawingLoaded();
  }

  handleResize(): void {
    if (!this.renderer || this.disposed) return;
    // The document frames fit the drawing area, and may move the canvas.
    this.documents?.renderMDIViewports();
    this.renderer.resize();
    this.render();
  }

  /** The size of the area the canvas and the document frames share (the canvas's parent). */
  private drawingArea(): { width: number; height: number } | null {
    const parent = (this.canvas as unknown as HTMLElement).parentElement;
    return parent && parent.clientWidth > 0 && parent.clientHeight > 0 ? { width: parent.clientWidth, height: parent.clientHeight } : null;
  }

  /**
   * Puts the canvas inside the active document frame, or over the whole
   * drawing area (null); the renderer then takes its new size and place.
   */
  private placeCanvas(box: { x: number; y: number; width: number; height: number } | null): void {
    const style = (this.canvas as unknown as HTMLElement).style as CSSStyleDeclaration | undefined;
    if (!style) return;
    const wanted = box
      ? { position: 'absolute', left: `${box.x}px`, top: `${box.y}px`, width: `${box.width}px`, height: `${box.height}px` }
      : { position: '', left: '', top: '', width: '100%', height: '100%' };
    if (Object.entries(wanted).every(([key, value]) => style.getPropertyValue(key) === value)) return;
    Object.assign(style, wanted);
    this.renderer?.resize();
    this.render();
  }

  // ---- commands -----------------------------------------------------------------

  /** Runs one command line through the command table (commands/); nothing runs before the engine is ready. */
  execute(line: string): void {
    if (!this.disposed && this.bridge.isReady()) this.dispatcher.execute(line);
  }

  /** A line entered on the command line: its first word and the others. */
  handleCommandLine(first: string, rest: string[]): void {
    if (this.disposed || !this.bridge.isReady()) return;
    handleCommandLine(first, rest, this.commandContext, (line) => this.dispatcher.execute(line));
  }

  /** An option chosen from the context menu: its keyword goes to the active command as typed text. */
  private enterOption(keyword: string): void {
    if (this.disposed || !this.bridge.isReady()) return;
    this.updateCommandLinePrompt(this.bridge.enterText(keyword));
    this.render();
  }

  /** Escape ends the answer a ZOOM or PURGE waits for. */
  private endPendingAnswers(): void {
    this.session.zoomOptionPending = false;
    this.session.awaitingPurgeConfirm = false;
    this.session.pendingPurgeSub = '';
  }

  /** F2: the text window with the history and every printed text. */
  toggleTextWindow(): void {
    this.textWindow ??= this.env.createTextWindow();
    const line = this.commandLine;
    const history = line ? line.getHistory().map((entry) => entry.command) : [];
    this.textWindow.toggle(textWindowContent(history, line ? line.getOutputs() : this.pendingOutput));
  }

  // ---- pointer and keyboard ------------------------------------------------------

  /** One pick at a world point. */
  handleClick(x: number, y: number, shift = false): void {
    if (!this.disposed && this.bridge.isReady()) this.input.commands.handleClick(world(x, y), shift);
  }

  /** Enter or the right button: confirm the active command, else repeat the last one. */
  handleEnter(): void {
    if (!this.disposed && this.bridge.isReady()) this.input.commands.handleEnter();
  }

  /** Escape: cancel the command, or clear the selection. */
  cancelActive(): void {
    if (!this.disposed && this.bridge.isReady()) this.input.commands.cancelActive();
  }

  // ---- dialogs ------------------------------------------------------------------

  openAliasEditor(): void {
    const page = this.env.page;
    if (!page || this.disposed || !this.bridge.isReady()) return;
    this.aliasDialog ??= new AliasEditorDialog(this.bridge, () => this.render(), {
      saveAliases: () => saveAliases(this.bridge, this.env.storage(), this.aliasStartupTable),
      alert: (text) => this.env.alert(text),
      download: (text, fileName) => offerDownload(page, text, fileName, 'text/plain'),
      document: page,
    });
    this.aliasDialog.show();
  }

  openMlineStyles(): void {
    const page = this.env.page;
    if (!page || this.disposed || !this.bridge.isReady()) return;
    this.mlstyleDialog ??= new MlineStyleDialog(this.bridge, () => this.render(), { alert: (text) => this.env.alert(text), document: page });
    this.mlstyleDialog.show();
  }

  /** The attribute dialog, made on first use; null without a page. */
  attributeDialogOnPage(): AttributeDialogPort | null {
    if (this.disposed) return null;
    this.attributeDialog ??= this.env.createAttributeDialog();
    return this.attributeDialog;
  }

  /** The define mode; on "确定" its definitions go to the block store's current block and into the drawing. */
  openAttributeDefine(): void {
    const dialog = this.attributeDialogOnPage();
    if (dialog) defineThroughDialog(dialog, this.attributes.blocks, this.drawingDefinitions);
  }

  /** Definitions the dialog confirmed, made entities of the drawing (one undo step), so they are saved with it. */
  readonly drawingDefinitions = (block: string, definitions: readonly DialogDefinition[]): void => {
    const result = this.bridge.defineAttributes(block, definitions);
    if (result.status !== 'ok' && typeof result.message === 'string') this.flash(engineText(result.message));
    this.render();
  };

  /** The edit mode with no values and no save callback. */
  openAttributeEdit(): void {
    const dialog = this.attributeDialogOnPage();
    if (dialog) editThroughDialog(dialog, [], null);
  }

  // ---- style dialogs ------------------------------------------------------------

  /** The page the dialogs are shown on; none without a page. */
  private dialogPage(): DialogPage | null {
    return this.env.page ? dialogPageOf(this.env.page) : null;
  }

  /** After a dialog sets the current colour, linetype or lineweight: the layer display and the status bar follow. */
  private readonly afterPropertyDialog = () => {
    this.syncLayersUi();
    this.render();
  };

  openDimStyleDialog(): void {
    const page = this.dialogPage();
    if (page) (this.dimStyleDialog ??= new DimStyleDialog(this.bridge, () => this.render(), page)).show();
  }

  openTextStyleDialog(): void {
    const page = this.dialogPage();
    if (page) (this.textStyleDialog ??= new TextStyleDialog(this.bridge, () => this.render(), page)).show();
  }

  openLinetypeDialog(): void {
    const page = this.dialogPage();
    if (page) (this.linetypeDialog ??= new LinetypeDialog(this.bridge, this.afterPropertyDialog, page)).show();
  }

  openColorDialog(): void {
    const page = this.dialogPage();
    if (page) (this.colorDialog ??= new ColorDialog(this.bridge, this.afterPropertyDialog, page)).show();
  }

  openLineWeightDialog(): void {
    const page = this.dialogPage();
    if (page) (this.lineWeightDialog ??= new LineweightDialog(this.bridge, this.afterPropertyDialog, page)).show();
  }

  /** Opens one of the style dialogs (the commands and the status bar's setting buttons). */
  openStyleDialog(kind: StyleDialogKind): void {
    if (this.disposed || !this.bridge.isReady()) return;
    const openers: Record<StyleDialogKind, () => void> = {
      dimstyle: () => this.openDimStyleDialog(),
      textstyle: () => this.openTextStyleDialog(),
      linetype: () => this.openLinetypeDialog(),
      color: () => this.openColorDialog(),
      lineweight: () => this.openLineWeightDialog(),
    };
    openers[kind]();
  }

  // ---- side panels --------------------------------------------------------------

  get layerManager(): SidePanels['layerManager'] {
    return this.panels.layerManager;
  }
  get propertyPanel(): SidePanels['propertyPanel'] {
    return this.panels.propertyPanel;
  }
  get xrefPanel(): SidePanels['xrefPanel'] {
    return this.panels.xrefPanel;
  }
  get snapPanel(): SidePanels['snapPanel'] {
    return this.panels.snapPanel;
  }

  /** What the panels' answers use of the controller (layerPanelAnswers and the modules beside it). */
  private get panelHost(): PanelHost {
    const controller = this;
    return {
      bridge: this.bridge,
      get layerPanel() {
        return controller.panels.layerManager;
      },
      get propertyPanel() {
        return controller.panels.propertyPanel;
      },
      get xrefPanel() {
        return controller.panels.xrefPanel;
      },
      get statusBar() {
        return controller.statusBar;
      },
      flash: (text) => this.flash(text),
      render: () => this.render(),
      syncDrawingAidStatus: () => this.syncDrawingAidStatus(),
      syncSelectionUi: () => this.syncSelectionUi(),
      showResult: (result) => this.updateCommandLinePrompt(result),
      showSelection: () => void this.input.selection.showSelection(),
    };
  }

  /** The layer panel, the status bar's current properties and the object-snap panel as the engine has them. */
  private showEngineSettings(): void {
    this.syncLayersUi();
    this.showOsmodeInPanel();
  }

  private showOsmodeInPanel(): void {
    const panel = this.panels.snapPanel;
    const value = this.bridge.getSysvarValue('OSMODE');
    const osmode = typeof value === 'number' || (typeof value === 'string' && value.trim() !== '') ? Number(value) : NaN;
    if (Number.isFinite(osmode)) this.aids.noteOsmode(osmode);
    if (panel && Number.isFinite(osmode)) showOsmode(panel, osmode);
    const aperture = Number(this.bridge.getSysvarValue('APERTURE'));
    if (panel) showAperture(panel, aperture);
  }

  /** Shows a side panel and scrolls its container into view. */
  private revealPanel(panel: 'layers' | 'properties'): void {
    if (panel === 'properties') this.panels.propertyPanel?.show();
    const container = this.env.findElement(panel === 'layers' ? 'layer-manager-container' : 'property-panel-container');
    container?.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
  }

  /** The layer panel and the status bar's current layer and properties from the engine. */
  syncLayersUi(): void {
    if (!this.disposed && this.bridge.isReady()) syncLayersUi(this.panelHost);
  }

  /** The external-reference panel's list from the engine. */
  syncXrefsUi(): void {
    if (!this.disposed && this.bridge.isReady()) syncXrefsUi(this.panelHost);
  }

  /** Pushes the engine's selection to the overlay and the panels. */
  syncSelectionUi(): void {
    if (!this.disposed && this.bridge.isReady()) this.input.selection.syncSelectionUi();
  }

  // ---- messages -----------------------------------------------------------------

  /**
   * Shows an engine result: prints its message once, and shows its prompt (or
   * the running command's) with its options, or the idle prompt; the input
   * mode and the placeholder follow the prompt.
   */
  updateCommandLinePrompt(result: EngineResult): void {
    if (typeof result.message === 'string' && result.message !== '') this.flash(engineText(result.message));
    let prompt = typeof result.prompt === 'string' ? result.prompt : '';
    let options = optionTexts(result.options);
    let expectsValue = result.expectsValue === true;
    const statesInput = 'requiresInput' in result;
    const state = prompt === '' || !statesInput ? this.bridge.commandState() : null;
    const running = state !== null && commandActive(state);
    if (prompt === '' && running) {
      prompt = typeof state.prompt === 'string' ? state.prompt : '';
      const stateOptions = optionTexts(state.options);
      if (stateOptions.length > 0) options = stateOptions;
      if (typeof state.expectsValue === 'boolean') expectsValue = state.expectsValue;
    }
    const textInput = statesInput ? prompt !== '' && result.requiresInput === true : running && state.requiresInput === true;
    const line = this.commandLine;
    line?.setTextInputMode(textInput);
    line?.setPrompt(prompt === '' ? t(IDLE_PROMPT) : engineText(prompt));
    line?.setPlaceholder(t(expectsValue ? VALUE_PLACEHOLDER : COMMAND_PLACEHOLDER));
    if (prompt === '') this.dynamicInput?.clear();
    else this.dynamicInput?.update(engineText(prompt), engineTexts(options));
  }

  private setCursor(cursor: 'default' | 'grab' | 'grabbing'): void {
    if (this.canvas.style) this.canvas.style.cursor = cursor === 'default' ? 'crosshair' : cursor;
  }

  /** Sets the prompt text; the display near the canvas follows it. */
  private setPrompt(text: string): void {
    this.commandLine?.setPrompt(text);
    if (text === t(IDLE_PROMPT)) this.dynamicInput?.clear();
    else this.dynamicInput?.update(text);
  }


  /** Prints a text on the command line (when non-empty), then requests a redraw. */
  flash(text: string): void {
    if (text) this.addOutput(text);
    this.render();
  }

  /** Prints lines as they are, one output entry each, empty lines included. */
  printLines(lines: readonly string[]): void {
    for (const line of lines) this.addOutput(line);
  }

  private addOutput(text: string): void {
    if (this.commandLine) this.commandLine.addOutput(text);
    else this.pendingOutput.push(text);
  }

  // ---- drawing aids -------------------------------------------------------------

  get dynEnabled(): boolean {
    return this.aids.dynEnabled;
  }

  getSysvarBool(name: string): boolean {
    return this.aids.getSysvarBool(name);
  }

  /** The status bar's toggle callback. */
  applyToggle(name: StatusToggle, on: boolean): void {
    this.aids.applyToggle(name, on);
    this.render();
  }

  /** The function-key toggle commands (TOGGLE_GRID, TOGGLE_OSNAP, ...). */
  applyFnToggle(command: string): void {
    const text = this.aids.applyFnToggle(command);
    if (text === null) return;
    this.syncStatusToggles();
    this.flash(text);
  }

  syncStatusToggles(): void {
    this.statusBar?.setToggleStates(this.aids.states());
  }

  /** The status bar's current linetype, lineweight and colour from CELTYPE, CELWEIGHT and CECOLOR. */
  syncDrawingAidStatus(): void {
    const bar = this.statusBar;
    if (!bar) return;
    bar.setCurrentLinetype(currentPropertyText(this.bridge.getSysvarValue('CELTYPE')));
    bar.setCurrentLineweight(currentPropertyText(this.bridge.getSysvarValue('CELWEIGHT')));
    bar.setCurrentColor(currentPropertyText(this.bridge.getSysvarValue('CECOLOR')));
  }

  /** The view's scale as the status bar's zoom. */
  private showViewScale(): void {
    this.statusBar?.updateZoom(this.bridge.view().scale);
  }

  // ---- teardown -----------------------------------------------------------------

  dispose(): void {
    this.disposed = true;
    for (const dispose of this.disposers.splice(0)) dispose();
    this.aliasDialog?.hide();
    this.mlstyleDialog?.hide();
    this.attributeDialog?.close();
    this.renderer?.dispose();
  }
}
