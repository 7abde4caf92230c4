// The drawing-aid toggles (grid, snap, ortho, polar, object snap, object
// tracking, dynamic input) kept in the engine's system variables.
//
// Turning object snap off writes OSMODE 0, which would lose the user's set of
// snap modes; the set is remembered here and comes back when object snap is
// turned on again.
import { t } from '../i18n';

export interface SysvarPort {
  getSysvarValue(name: string): unknown;
  setSysvar(name: string, value: unknown): unknown;
  setOsmode(bits: number): void;
}

export type StatusToggle = 'grid' | 'snap' | 'ortho' | 'polar' | 'osnap';

export interface ToggleStates {
  grid: boolean;
  snap: boolean;
  ortho: boolean;
  polar: boolean;
  osnap: boolean;
}

/** The object-snap set used when neither OSMODE nor a remembered set has one: endpoint, midpoint, centre and intersection, as a new drawing starts. */
export const DEFAULT_OSMODE = 39;
const TRACKING_BIT = 16;
const DEFAULT_AUTOSNAP = 63;

const MODE_VARIABLE: Record<Exclude<StatusToggle, 'osnap'>, string> = {
  grid: 'GRIDMODE',
  snap: 'SNAPMODE',
  ortho: 'ORTHOMODE',
  polar: 'POLARMODE',
};

const FN_TOGGLES: Record<string, { variable: string; label: string }> = {
  TOGGLE_OSNAP: { variable: 'OSNAPOVERRIDE', label: '对象捕捉' },
  TOGGLE_GRID: { variable: 'GRIDMODE', label: '栅格' },
  TOGGLE_ORTHO: { variable: 'ORTHOMODE', label: '正交' },
  TOGGLE_SNAP: { variable: 'SNAPMODE', label: '捕捉' },
  TOGGLE_POLAR: { variable: 'POLARMODE', label: '极轴追踪' },
};

const number = (value: unknown): number | null => {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
};
const onOff = (on: boolean): string => (on ? t('开') : t('关'));

export class DrawingAids {
  /** The distance display near the cursor is on. */
  dynEnabled = true;
  private rememberedOsmode = 0;

  constructor(private readonly engine: SysvarPort) {}

  /** True when the variable's value is 1, "1" or "true"; a variable the engine lacks reads as off. */
  getSysvarBool(name: string): boolean {
    let value: unknown;
    try {
      value = this.engine.getSysvarValue(name);
    } catch {
      return false;
    }
    return value === 1 || value === '1' || value === 'true' || value === true;
  }

  private osmode(): number {
    try {
      return number(this.engine.getSysvarValue('OSMODE')) ?? 0;
    } catch {
      return 0;
    }
  }

  /** Remembers a non-zero OSMODE however it was set (panel, command line, a drawing opened), so turning object snap back on restores it. */
  noteOsmode(osmode: number): void {
    if (Number.isFinite(osmode) && osmode !== 0) this.rememberedOsmode = osmode;
  }

  private setObjectSnap(on: boolean): void {
    const current = this.osmode();
    if (!on) {
      if (current !== 0) this.rememberedOsmode = current;
      this.engine.setOsmode(0);
      return;
    }
    this.engine.setOsmode(current !== 0 ? current : this.rememberedOsmode !== 0 ? this.rememberedOsmode : DEFAULT_OSMODE);
  }

  /** The status bar's toggles. */
  applyToggle(name: StatusToggle, on: boolean): void {
    if (name === 'osnap') {
      this.engine.setSysvar('OSNAPOVERRIDE', on ? '1' : '0');
      this.setObjectSnap(on);
      return;
    }
    this.engine.setSysvar(MODE_VARIABLE[name], on ? '1' : '0');
  }

  /**
   * Switches one of the five plain toggles (grid, snap, ortho, polar, object
   * snap) as its function key does; answers the new state, or null for any
   * other command.
   */
  toggle(command: string): boolean | null {
    const plain = FN_TOGGLES[command];
    if (!plain) return null;
    const on = !this.getSysvarBool(plain.variable);
    this.engine.setSysvar(plain.variable, on ? '1' : '0');
    if (command === 'TOGGLE_OSNAP') this.setObjectSnap(on);
    return on;
  }

  /**
   * The function-key toggles; answers the text to print, or null for a
   * command that is not a toggle of this kind.
   */
  applyFnToggle(command: string): string | null {
    const plain = FN_TOGGLES[command];
    if (plain) return `${t(plain.label)} ${onOff(this.toggle(command)!)}`;
    switch (command) {
      case 'TOGGLE_OTRACK': {
        const autosnap = number(this.safeValue('AUTOSNAP')) ?? DEFAULT_AUTOSNAP;
        const on = (autosnap & TRACKING_BIT) === 0;
        this.engine.setSysvar('OTRACKMODE', on ? '1' : '0');
        this.engine.setSysvar('AUTOSNAP', String(on ? autosnap | TRACKING_BIT : autosnap & ~TRACKING_BIT));
        return t('对象追踪 ') + onOff(on);
      }
      case 'TOGGLE_DYN': {
        const on = !this.getSysvarBool('DYNMODE');
        this.engine.setSysvar('DYNMODE', on ? '1' : '0');
        this.dynEnabled = on;
        return t('动态输入 ') + onOff(on);
      }
      case 'TOGGLE_COORDS':
        return t('坐标显示：状态栏实时更新');
      case 'TOGGLE_ISOMETRIC':
        return t('等轴测：暂未实现');
      default:
        return null;
    }
  }

  /** The five states the status bar shows. */
  states(): ToggleStates {
    return {
      grid: this.getSysvarBool('GRIDMODE'),
      snap: this.getSysvarBool('SNAPMODE'),
      ortho: this.getSysvarBool('ORTHOMODE'),
      polar: this.getSysvarBool('POLARMODE'),
      osnap: this.osmode() > 0,
    };
  }

  private safeValue(name: string): unknown {
    try {
      return this.engine.getSysvarValue(name);
    } catch {
      return null;
    }
  }
}
