// Pointer and keyboard input on the drawing canvas, wired in one place: the
// canvas listeners (moves, presses, wheel, menu, double click), the window
// listeners (releases, keys) and the frame loop that hands the newest pointer
// position to the frame's pointer work. Each concern is a module of its own.
import { handleContextMenu } from './canvasContextMenu';
import { CanvasKeys } from './canvasKeys';
import { TypedPicks } from './typedPicks';
import { ClientPicks } from './clientPicks';
import { CommandInput } from './commandInput';
import type { InputPorts } from './inputPorts';
import { PointerButtons } from './pointerButtons';
import { PointerFrame } from './pointerFrame';
import { PointerFrameLoop, type FrameClock } from './pointerFrameLoop';
import { SelectionDisplay } from './selectionDisplay';
import { SelectionFollower } from './selectionFollower';
import { handleDoubleClick, handleWheel } from './wheelAndDoubleClick';

type Listener = (event: Event) => void;

export interface ListenerTarget {
  addEventListener(type: string, listener: Listener, options?: AddEventListenerOptions): void;
  removeEventListener(type: string, listener: Listener): void;
}

/** Adds a listener and remembers how to remove it. */
export type Listen = (target: ListenerTarget, type: string, listener: Listener, options?: AddEventListenerOptions) => void;

export class CanvasInput {
  readonly selection: SelectionDisplay;
  readonly follower: SelectionFollower;
  readonly picks: ClientPicks;
  readonly typedPicks: TypedPicks;
  readonly commands: CommandInput;
  readonly buttons: PointerButtons;
  readonly keys: CanvasKeys;
  readonly frame: PointerFrame;
  private readonly loop: PointerFrameLoop;

  constructor(
    readonly ports: InputPorts,
    frames: FrameClock,
  ) {
    this.selection = new SelectionDisplay(ports);
    this.follower = new SelectionFollower(ports, this.selection);
    this.picks = new ClientPicks(ports);
    this.typedPicks = new TypedPicks(ports, this.picks);
    this.commands = new CommandInput(ports, this.selection, this.picks);
    this.buttons = new PointerButtons(ports, this.selection, this.commands);
    this.keys = new CanvasKeys(ports, this.commands);
    this.frame = new PointerFrame(ports);
    this.loop = new PointerFrameLoop(frames, (position) => this.frame.handle({ x: position.clientX, y: position.clientY }));
  }

  /** Installs every listener and starts the frame loop; answers how to stop the loop. */
  install(canvas: ListenerTarget, window: ListenerTarget, listen: Listen): () => void {
    listen(canvas, 'mousemove', (event) => this.loop.store(event as MouseEvent));
    listen(canvas, 'mousedown', (event) => this.buttons.press(event as MouseEvent));
    listen(canvas, 'wheel', (event) => handleWheel(this.ports, event as WheelEvent), { passive: false });
    listen(canvas, 'contextmenu', (event) => handleContextMenu(this.ports, event as MouseEvent));
    listen(canvas, 'dblclick', () => handleDoubleClick(this.ports));
    listen(window, 'mouseup', (event) => this.buttons.release(event as MouseEvent));
    listen(window, 'keydown', (event) => this.keys.keyDown(event as KeyboardEvent));
    listen(window, 'keyup', (event) => this.keys.keyUp(event as KeyboardEvent));
    this.loop.start();
    return () => this.loop.stop();
  }
}
