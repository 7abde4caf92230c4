// A loop that runs every animation frame for the page's lifetime and hands on
// only the newest pointer position stored since the previous frame, so the
// cost of pointer handling does not follow the event rate.
export interface PagePosition {
  clientX: number;
  clientY: number;
}

export interface FrameClock {
  requestFrame(callback: () => void): number;
  cancelFrame(handle: number): void;
}

export class PointerFrameLoop {
  private latest: PagePosition | null = null;
  private handle: number | null = null;

  constructor(
    private readonly clock: FrameClock,
    private readonly onPosition: (position: PagePosition) => void,
  ) {}

  store(position: PagePosition): void {
    this.latest = { clientX: position.clientX, clientY: position.clientY };
  }

  start(): void {
    if (this.handle === null) this.handle = this.clock.requestFrame(this.tick);
  }

  stop(): void {
    if (this.handle !== null) this.clock.cancelFrame(this.handle);
    this.handle = null;
    this.latest = null;
  }

  private readonly tick = (): void => {
    const position = this.latest;
    this.latest = null;
    this.handle = this.clock.requestFrame(this.tick);
    if (position) this.onPosition(position);
  };
}
