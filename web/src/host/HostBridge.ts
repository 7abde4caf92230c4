// The page's channel to the desktop host: host commands, the native menu's
// events and the window's file drops. In an ordinary browser there is no
// host: commands are refused and nothing is ever heard.
import { hostInvoke, hostListen, type HostEvent, type Invoke, type Listen } from './hostInterface';

/** The native menu's events, each subscribed to once. */
export const MENU_EVENTS = [
  'menu-open',
  'menu-save',
  'menu-save-as',
  'menu-new-window',
  'menu-undo',
  'menu-redo',
  'menu-about',
  'menu-check-update',
  'menu-docs',
  'menu-zoom-in',
  'menu-zoom-out',
  'menu-zoom-fit',
  'menu-pan',
  'menu-regen',
  'menu-tool-line',
  'menu-tool-circle',
  'menu-tool-arc',
  'menu-tool-rect',
  'menu-tool-trim',
  'menu-tool-offset',
  'menu-cut',
  'menu-copy',
  'menu-paste',
] as const;

/**
 * The command each menu event runs. The host never sends "menu-new"; the
 * update check, the documentation and the clipboard items run nothing.
 */
export const MENU_COMMANDS: Readonly<Record<string, string>> = {
  'menu-new': 'NEW',
  'menu-new-window': 'NEW',
  'menu-open': 'OPEN',
  'menu-save': 'SAVE',
  'menu-save-as': 'SAVEAS',
  'menu-undo': 'UNDO',
  'menu-redo': 'REDO',
  'menu-zoom-in': 'ZOOM IN',
  'menu-zoom-out': 'ZOOM OUT',
  'menu-zoom-fit': 'ZOOM E',
  'menu-regen': 'REGEN',
  'menu-pan': 'PAN',
  'menu-tool-line': 'LINE',
  'menu-tool-circle': 'CIRCLE',
  'menu-tool-arc': 'ARC',
  'menu-tool-rect': 'RECTANGLE',
  'menu-tool-trim': 'TRIM',
  'menu-tool-offset': 'OFFSET',
  'menu-about': 'ABOUT',
};

/** The window shell's event for files dropped on the window. */
export const FILE_DROP_EVENT = 'vantrel://file-drop';

export const HOST_UNAVAILABLE = 'host interface unavailable: the page is not running in the desktop host';

/** The paths a file-drop event carries: an array of paths, or an object holding one as `paths`. */
export function droppedPaths(payload: unknown): string[] {
  const list = Array.isArray(payload)
    ? payload
    : typeof payload === 'object' && payload !== null && Array.isArray((payload as { paths?: unknown }).paths)
      ? (payload as { paths: unknown[] }).paths
      : [];
  return list.filter((path): path is string => typeof path === 'string');
}

export class HostBridge {
  private readonly menuListeners = new Map<string, ((payload: unknown) => void)[]>();
  private readonly fileDropListeners: ((path: string) => void)[] = [];
  private subscribed = false;

  constructor(
    private readonly findInvoke: () => Invoke | null = hostInvoke,
    private readonly findListen: () => Listen | null = hostListen,
  ) {
    this.setupEventListeners();
  }

  /** The host's functions, or null in browser mode. */
  get api(): { invoke: Invoke; listen: Listen | null } | null {
    const invoke = this.findInvoke();
    return invoke ? { invoke, listen: this.findListen() } : null;
  }

  get isDesktopHost(): boolean {
    return this.api !== null;
  }

  invoke<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
    const api = this.api;
    if (!api) return Promise.reject(new Error(HOST_UNAVAILABLE));
    try {
      return api.invoke(name, args) as Promise<T>;
    } catch (error) {
      return Promise.reject(error);
    }
  }

  /** A line in the host's log; nothing in a browser, and its answer is not awaited. */
  logDebug(msg: string): void {
    if (this.isDesktopHost) this.invoke('debug_log', { msg }).catch(() => undefined);
  }

  /** Subscribes once to the menu events and the file drops. A subscription the host refuses is left out. */
  setupEventListeners(): void {
    const listen = this.api?.listen;
    if (this.subscribed || !listen) return;
    this.subscribed = true;
    const subscribe = (event: string, callback: (event: HostEvent) => void) => {
      try {
        const answer = listen(event, callback);
        if (answer instanceof Promise) answer.catch(() => undefined);
      } catch {
        // a window the host does not send this event to
      }
    };
    for (const name of MENU_EVENTS) {
      subscribe(name, (event) => {
        for (const callback of [...(this.menuListeners.get(name) ?? [])]) callback(event?.payload);
      });
    }
    subscribe(FILE_DROP_EVENT, (event) => {
      const [first] = droppedPaths(event?.payload);
      if (first === undefined) return;
      for (const callback of [...this.fileDropListeners]) callback(first);
    });
  }

  onMenuEvent(name: string, callback: (payload: unknown) => void): void {
    const callbacks = this.menuListeners.get(name) ?? [];
    callbacks.push(callback);
    this.menuListeners.set(name, callbacks);
  }

  onFileDrop(callback: (path: string) => void): void {
    this.fileDropListeners.push(callback);
  }

  /** The chosen path, or null when the chooser was cancelled. */
  async openFileDialog(): Promise<string | null> {
    return pathOrNull(await this.invoke('open_file_dialog'));
  }

  async saveFileDialog(): Promise<string | null> {
    return pathOrNull(await this.invoke('save_file_dialog'));
  }

  createNewWindow(title: string): Promise<unknown> {
    return this.invoke('create_new_window', { title });
  }

  checkForUpdates(): Promise<unknown> {
    return this.invoke('check_for_updates');
  }
}

function pathOrNull(answer: unknown): string | null {
  return typeof answer === 'string' && answer !== '' ? answer : null;
}

let instance: HostBridge | null = null;

/** The page's one host bridge, made (and subscribed) on first use. */
export function getHostBridge(): HostBridge {
  instance ??= new HostBridge();
  return instance;
}
