// Points typed on the command line for the picks the page makes itself:
// DIST's two points, ID's point and the two corners of ZOOM W. A typed point
// is taken as a click there would be; a point after an at sign is relative
// to the pick's previous point (the origin for a pick's first point).
import type { TypedPoint } from '../commands/lineRouting';
import { world, type WorldPoint } from '../geometry/spaces';
import { t } from '../i18n';
import type { ClientPicks } from './clientPicks';
import type { InputPorts } from './inputPorts';

export class TypedPicks {
  constructor(
    private readonly ports: InputPorts,
    private readonly picks: ClientPicks,
  ) {}

  /** Whether one of the page's picks waits for a point. */
  waiting(): boolean {
    const state = this.ports.state;
    return state.modify !== 'none' || state.zoomWindowPending;
  }

  /** Takes a typed point for the waiting pick; answers whether one took it. */
  take(typed: TypedPoint): boolean {
    const state = this.ports.state;
    if (state.modify !== 'none') {
      const point = this.placed(typed, state.modify === 'dist-p2' ? state.distFirst : null);
      this.ports.dispatch('point:input', { x: point.x, y: point.y });
      const taken = this.picks.take(point);
      this.ports.render();
      return taken;
    }
    if (!state.zoomWindowPending) return false;
    const first = state.zoomWindowFirst;
    const point = this.placed(typed, first);
    if (!first) {
      state.zoomWindowFirst = point;
      return true;
    }
    state.zoomWindowPending = false;
    state.zoomWindowFirst = null;
    this.ports.bridge.zoomWindow(first.x, first.y, point.x, point.y);
    this.ports.showViewScale();
    this.ports.flash(t('窗口缩放'));
    return true;
  }

  private placed(typed: TypedPoint, previous: WorldPoint | null): WorldPoint {
    if (!typed.relative) return world(typed.x, typed.y);
    const base = previous ?? world(0, 0);
    return world(base.x + typed.x, base.y + typed.y);
  }
}
