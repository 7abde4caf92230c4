// The point picks the page makes without the engine: DIST (two points, the
// distance and its offsets) and ID (one point, its coordinates).
import type { WorldPoint } from '../geometry/spaces';
import { t } from '../i18n';
import type { ClientPick, InputPorts } from './inputPorts';

export const DIST_FIRST_PROMPT = 'DIST: 指定第一点: ';
export const DIST_SECOND_PROMPT = 'DIST: 指定第二点: ';
export const ID_PROMPT = 'ID: 指定点: ';
export const IDLE_PROMPT = '命令: ';

/** The printed line and the flashed note of a DIST between two points. */
export function distTexts(a: WorldPoint, b: WorldPoint): { line: string; note: string } {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const d = Math.hypot(dx, dy);
  return {
    line: `DIST = ${d.toFixed(4)}  (ΔX=${dx.toFixed(4)} ΔY=${dy.toFixed(4)})`,
    note: t('距离 ') + d.toFixed(3),
  };
}

/** The printed line and the flashed note of an ID. */
export function idTexts(p: WorldPoint): { line: string; note: string } {
  return { line: `ID: X=${p.x.toFixed(4)} Y=${p.y.toFixed(4)}`, note: `ID ${p.x.toFixed(2)},${p.y.toFixed(2)}` };
}

/** The pick's name as the context menu shows it. */
export function clientPickName(pick: ClientPick): string {
  return pick === 'none' ? '' : (pick.split('-')[0] ?? '').toUpperCase();
}

export class ClientPicks {
  constructor(private readonly ports: InputPorts) {}

  start(kind: 'DIST' | 'ID'): void {
    const state = this.ports.state;
    state.modify = kind === 'DIST' ? 'dist-p1' : 'id-p1';
    state.distFirst = null;
    this.ports.setPrompt(t(kind === 'DIST' ? DIST_FIRST_PROMPT : ID_PROMPT));
  }

  /** Takes a picked point when a client pick is under way; answers whether it did. */
  take(point: WorldPoint): boolean {
    const state = this.ports.state;
    switch (state.modify) {
      case 'id-p1': {
        const { line, note } = idTexts(point);
        this.ports.flash(line);
        this.end();
        this.ports.flash(note);
        return true;
      }
      case 'dist-p1':
        state.distFirst = point;
        state.modify = 'dist-p2';
        this.ports.setPrompt(t(DIST_SECOND_PROMPT));
        return true;
      case 'dist-p2': {
        const { line, note } = distTexts(state.distFirst ?? point, point);
        this.ports.flash(line);
        this.end();
        this.ports.flash(note);
        return true;
      }
      default:
        return false;
    }
  }

  /** Ends the pick: the idle prompt, no rubber band. */
  end(): void {
    this.ports.state.modify = 'none';
    this.ports.state.distFirst = null;
    this.ports.setPrompt(t(IDLE_PROMPT));
    this.ports.view()?.setOverlay({ rubberBand: null });
  }
}
