// Pointer input on the drawing canvas. Moves are only stored as they come;
// the frame loop hands on the newest position once per animation frame, and
// that position becomes the world point under the pointer and the crosshair.
// Presses, releases, the wheel, double clicks and the keys join this folder
// as modules of their own, wired by `install` beside the moves.
import { world, type WorldPoint } from '../geometry/spaces';
import { PointerFrameLoop, type FrameClock, type PagePosition } from './pointerFrameLoop';

type Listener = (event: Event) => void;

export interface ListenerTarget {
  addEventListener(type: string, listener: Listener, options?: AddEventListenerOptions): void;
  removeEventListener(type: string, listener: Listener): void;
}

/** The canvas as pointer input uses it. */
export interface PointerCanvas extends ListenerTarget {
  getBoundingClientRect(): { left: number; top: number };
}

/** What pointer input needs of the renderer. */
export interface PointerView {
  screenToWorldCss(x: number, y: number): { x: number; y: number };
  setOverlay(fields: { crosshair: { x: number; y: number } }): void;
}

/** Adds a listener and remembers how to remove it. */
export type Listen = (target: ListenerTarget, type: string, listener: Listener, options?: AddEventListenerOptions) => void;

export interface CanvasPointerPorts {
  canvas: PointerCanvas;
  frames: FrameClock;
  /** The renderer, once there is one. */
  view(): PointerView | null;
  /** Requests a redraw. */
  render(): void;
}

export class CanvasPointer {
  /** The world point last under the pointer. */
  lastMouseWorld: WorldPoint = world(0, 0);
  private readonly loop: PointerFrameLoop;

  constructor(private readonly ports: CanvasPointerPorts) {
    this.loop = new PointerFrameLoop(ports.frames, (position) => this.handleFrame(position));
  }

  /** Installs the canvas listeners and starts the frame loop; answers how to stop the loop. */
  install(listen: Listen): () => void {
    const canvas = this.ports.canvas;
    listen(canvas, 'mousemove', (event) => this.loop.store(event as MouseEvent));
    // The browser's own menu never shows over the drawing.
    listen(canvas, 'contextmenu', (event) => event.preventDefault());
    this.loop.start();
    return () => this.loop.stop();
  }

  /** One frame's pointer work for the newest position. */
  handleFrame(position: PagePosition): void {
    const view = this.ports.view();
    if (!view) return;
    const box = this.ports.canvas.getBoundingClientRect();
    const x = position.clientX - box.left;
    const y = position.clientY - box.top;
    const point = view.screenToWorldCss(x, y);
    this.lastMouseWorld = world(point.x, point.y);
    view.setOverlay({ crosshair: { x, y } });
    this.ports.render();
  }
}
