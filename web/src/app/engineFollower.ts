// Keeps the panels and the status bar in step with the engine whatever
// changed it: a typed or clicked command, a panel, a file opened, another
// document made active. At each drawn frame it reads what they show (the
// layers with their states, CLAYER, the current colour, linetype and
// lineweight, OSMODE) and brings them up to date when any of it changed.

export interface FollowedEngine {
  layers(): unknown[];
  getSysvarValue(name: string): unknown;
}

/** The variables the status bar and the object-snap panel show. */
const SHOWN_VARIABLES = ['CLAYER', 'CECOLOR', 'CELTYPE', 'CELWEIGHT', 'OSMODE', 'APERTURE'];

export class EngineFollower {
  private shown: string | null = null;

  constructor(
    private readonly engine: FollowedEngine,
    private readonly show: () => void,
  ) {}

  /** Brings the displays up to date when what they show has changed since the last time. */
  follow(): void {
    const now = this.read();
    if (now === this.shown) return;
    this.shown = now;
    this.show();
  }

  /** Takes what the engine holds now as shown (the displays were filled by other means). */
  prime(): void {
    this.shown = this.read();
  }

  private read(): string {
    return JSON.stringify([this.engine.layers(), SHOWN_VARIABLES.map((name) => this.engine.getSysvarValue(name))]);
  }
}
