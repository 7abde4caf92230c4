// The one-shot object-snap override: a mode chosen in the override menu
// becomes the whole object-snap setting until the next pick, then the
// previous setting comes back. The bit values are the ones the page writes
// into OSMODE; the engine reads OSMODE by its own numbering, and neither is
// renumbered here.
import { t } from '../i18n';

export const OSNAP_OVERRIDE_MODES = [
  { mode: 'END', bit: 1, label: '端点 (Endpoint)' },
  { mode: 'MID', bit: 2, label: '中点 (Midpoint)' },
  { mode: 'CEN', bit: 4, label: '圆心 (Center)' },
  { mode: 'PER', bit: 128, label: '垂足 (Perpendicular)' },
  { mode: 'TAN', bit: 256, label: '切点 (Tangent)' },
  { mode: 'INT', bit: 32, label: '交点 (Intersection)' },
  { mode: 'INS', bit: 64, label: '插入点 (Insertion)' },
  { mode: 'EXT', bit: 512, label: '延长点 (Extension)' },
] as const;

export interface OsmodePort {
  getSysvarNumber(name: string): number | null;
  setOsmode(bits: number): void;
}

export class OsnapOverride {
  /** The setting to restore at the next pick, while an override is pending. */
  private restore: number | null = null;

  constructor(
    private readonly engine: OsmodePort,
    private readonly flash: (text: string) => void,
  ) {}

  /** Applies a chosen mode; an unknown mode is ignored. */
  choose(mode: unknown): void {
    const entry = OSNAP_OVERRIDE_MODES.find((m) => m.mode === mode);
    if (!entry) return;
    // A second choice before the pick keeps the setting from before the first.
    if (this.restore === null) this.restore = this.engine.getSysvarNumber('OSMODE') ?? 0;
    this.engine.setOsmode(entry.bit);
    this.flash(t('临时捕捉: ') + t(entry.label));
  }

  /** Called on every pick: the pending override ends once. */
  pointPicked(): void {
    if (this.restore === null) return;
    const previous = this.restore;
    this.restore = null;
    this.engine.setOsmode(previous);
  }

  get pending(): boolean {
    return this.restore !== null;
  }
}
