// Redraw requests: any number of them before the next animation frame give
// one redraw in that frame. Nothing draws synchronously.
export type FrameRequester = (callback: () => void) => unknown;

export class RedrawScheduler {
  private pending = false;

  constructor(
    private readonly requestFrame: FrameRequester,
    private readonly draw: () => void,
  ) {}

  request(): void {
    if (this.pending) return;
    this.pending = true;
    this.requestFrame(() => {
      this.pending = false;
      this.draw();
    });
  }

  get isPending(): boolean {
    return this.pending;
  }
}
