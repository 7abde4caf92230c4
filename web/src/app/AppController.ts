// The application controller: owns the engine bridge, the renderer and the
// user-interface parts, runs the client's start-up, schedules redraws and
// keeps the drawing-aid toggles in step with the engine's system variables.
// It only wires parts together: canvas input lives in input/, the command
// table in commands/.
import { getEngineBridge } from '../bridge/bridgeInstance';
import type { EngineBridge } from '../bridge/engineBridge';
import { COMMAND_AREAS } from '../commands/areas';
import type { CommandContext } from '../commands/commandContext';
import { CommandDispatcher } from '../commands/dispatcher';
import type { WorldPoint } from '../geometry/spaces';
import { t } from '../i18n';
import { CanvasPointer, type ListenerTarget } from '../input/canvasPointer';
import type { FrameClock } from '../input/pointerFrameLoop';
import { CanvasRenderer, type DrawingCanvas } from '../render/canvas/canvasRenderer';
import { CommandLine } from '../ui/commandLine/CommandLine';
import { exposeTestHooks } from './automationHooks';
import { DrawingAids, type StatusToggle, type ToggleStates } from './drawingAids';
import { ModifiedSinceOpen } from './modifiedSinceOpen';
import { RedrawScheduler } from './redrawScheduler';
import { performanceTrace, type StartupTrace } from './startupTrace';
import { restoreStoredAliases } from './storedAliases';

export const READY_MESSAGE = 'Quillmar 引擎就绪。输入命令或点击工具栏开始绘图。';

export interface ControllerCallbacks {
  onEngineReady?: () => void;
  onSelectionChange?: (ids: string[]) => void;
}

/** The drawing canvas as the controller uses it. */
export type ControllerCanvas = DrawingCanvas &
  Pick<HTMLCanvasElement, 'addEventListener' | 'removeEventListener' | 'getBoundingClientRect'>;

/** What the controller prints to and prompts on. */
export interface OutputLine {
  addOutput(text: string): void;
  getOutputs(): string[];
}

/** What the redraw needs from the document tabs. */
export interface DocumentTabsPort {
  activeDocumentId(): string | null;
  markDirty(id: string): void;
}

/** What the controller shows on the status bar. */
export interface StatusBarPort {
  setToggleStates(states: ToggleStates): void;
}

type Listener = (event: Event) => void;

/** The page services the controller uses: the browser's by default, stand-ins in tests. */
export interface ControllerEnvironment {
  bridge: EngineBridge;
  frames: FrameClock;
  setTimer(callback: () => void, ms: number): void;
  window: ListenerTarget;
  addressSearch(): string;
  storage(): Pick<Storage, 'getItem'> | null;
  hookTarget: Record<string, unknown>;
  createRenderer(canvas: ControllerCanvas, bridge: EngineBridge): CanvasRenderer;
  createCommandLine(containerId: string): OutputLine;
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
  switchingDoc = false;
  disposed = false;
  private readonly disposers: (() => void)[] = [];
  private readonly env: ControllerEnvironment;
  private readonly redraws: RedrawScheduler;
  private readonly pointer: CanvasPointer;
  private readonly dispatcher: CommandDispatcher<CommandContext>;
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
    this.redraws = new RedrawScheduler(this.env.frames.requestFrame, () => this.drawFrame());
    this.pointer = new CanvasPointer({
      canvas,
      frames: this.env.frames,
      view: () => this.renderer,
      render: () => this.render(),
    });
    this.aids = new DrawingAids(this.bridge);
    const context: CommandContext = {
      bridge: this.bridge,
      flash: (text) => this.flash(text),
      render: () => this.render(),
      applyFnToggle: (command) => this.applyFnToggle(command),
    };
    this.dispatcher = new CommandDispatcher(COMMAND_AREAS, context);
  }

  /** The world point last under the pointer. */
  get lastMouseWorld(): WorldPoint {
    return this.pointer.lastMouseWorld;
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
      renderSync: () => this.drawFrame(),
      render: () => this.render(),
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
    const stop = this.pointer.install((target, type, listener, options) => this.listen(target, type, listener, options));
    this.disposers.push(stop);
  }

  /**
   * The user-interface parts, each in its container. The command line is the
   * one part this build has; the menu bar, toolbar, status bar, side panels,
   * shortcuts, context menu, document and layout tabs take their places here
   * as they are built.
   */
  private setupUi(): void {
    this.commandLine = this.env.createCommandLine('command-line-container');
    for (const text of this.pendingOutput.splice(0)) this.commandLine.addOutput(text);
    this.env.trace('command-line-created');

    const restored = restoreStoredAliases(this.bridge, this.env.storage());
    if (restored > 0) this.flash(t`已恢复 ${restored} 条自定义别名`);
    this.env.trace('aliases-restored');
  }

  /** Document and file flows (open, save, import, drag and drop) are wired here when they are built. */
  private setupFileIo(): void {}

  // ---- redraws ------------------------------------------------------------------

  /** Requests a redraw; at most one is pending per animation frame. */
  render(): void {
    if (!this.disposed) this.redraws.request();
  }

  private drawFrame(): void {
    if (this.disposed || !this.renderer) return;
    this.renderer.render();
    const tabs = this.documentTabs;
    const active = tabs?.activeDocumentId() ?? null;
    if (tabs && active !== null && !this.switchingDoc && this.drawingModified()) tabs.markDirty(active);
  }

  /** True when the drawing changed since it was opened (not merely because it was opened). */
  drawingModified(): boolean {
    return this.modifiedSinceOpen.isModified(this.bridge.isModified(), this.bridge.dataVersion());
  }

  /** Called by the file flows when a drawing has been opened, so opening it does not count as a change. */
  documentOpened(): void {
    this.modifiedSinceOpen.markOpened(this.bridge.dataVersion());
  }

  handleResize(): void {
    if (!this.renderer || this.disposed) return;
    this.renderer.resize();
    this.render();
  }

  // ---- commands -----------------------------------------------------------------

  /** Runs one command line through the command table (commands/); nothing runs before the engine is ready. */
  execute(line: string): void {
    if (!this.disposed && this.bridge.isReady()) this.dispatcher.execute(line);
  }

  // ---- messages -----------------------------------------------------------------

  /** Prints a text on the command line (when non-empty), then requests a redraw. */
  flash(text: string): void {
    if (text) {
      if (this.commandLine) this.commandLine.addOutput(text);
      else this.pendingOutput.push(text);
    }
    this.render();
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

  // ---- teardown -----------------------------------------------------------------

  dispose(): void {
    this.disposed = true;
    for (const dispose of this.disposers.splice(0)) dispose();
    this.renderer?.dispose();
  }
}
