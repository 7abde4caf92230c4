// The object-snap settings panel's data: the nine modes with the bits the
// page writes into OSMODE, the slider ranges, the defaults and the sum of
// the bits of the modes that are on.

export type SnapModeId = 'endpoint' | 'midpoint' | 'center' | 'intersection' | 'perpendicular' | 'tangent' | 'nearest' | 'quadrant' | 'insertion';

export interface SnapMode {
  id: SnapModeId;
  name: string;
  shortcut: string;
  enabled: boolean;
  icon: string;
  bit: number;
}

export interface SnapSettings {
  osnapEnabled: boolean;
  apertureSize: number;
  markerSize: number;
  magnetDistance: number;
  modes: SnapMode[];
}

export const SNAP_MODES: readonly Readonly<SnapMode>[] = [
  { id: 'endpoint', name: '端点', shortcut: 'END', enabled: true, icon: '□', bit: 1 },
  { id: 'midpoint', name: '中点', shortcut: 'MID', enabled: true, icon: '△', bit: 2 },
  { id: 'center', name: '圆心', shortcut: 'CEN', enabled: true, icon: '○', bit: 4 },
  { id: 'intersection', name: '交点', shortcut: 'INT', enabled: true, icon: '×', bit: 32 },
  { id: 'perpendicular', name: '垂足', shortcut: 'PER', enabled: false, icon: '⊥', bit: 128 },
  { id: 'tangent', name: '切点', shortcut: 'TAN', enabled: false, icon: '⊙', bit: 256 },
  { id: 'nearest', name: '最近点', shortcut: 'NEA', enabled: false, icon: '⌇', bit: 512 },
  { id: 'quadrant', name: '象限点', shortcut: 'QUA', enabled: false, icon: '◐', bit: 16 },
  { id: 'insertion', name: '插入点', shortcut: 'INS', enabled: false, icon: '⊕', bit: 64 },
];

export type SnapParameter = 'apertureSize' | 'markerSize' | 'magnetDistance';

/** The sliders: the setting, label, element id and range. */
export const SNAP_PARAMETERS: readonly { field: SnapParameter; label: string; id: string; min: number; max: number }[] = [
  { field: 'apertureSize', label: '捕捉框大小', id: 'aperture-size', min: 5, max: 20 },
  { field: 'markerSize', label: '标记大小', id: 'marker-size', min: 5, max: 15 },
  { field: 'magnetDistance', label: '磁吸距离', id: 'magnet-distance', min: 5, max: 30 },
];

export function defaultSnapSettings(): SnapSettings {
  return { osnapEnabled: true, apertureSize: 10, markerSize: 8, magnetDistance: 10, modes: SNAP_MODES.map((mode) => ({ ...mode })) };
}

/** A copy that shares nothing with the settings. */
export function copySettings(settings: SnapSettings): SnapSettings {
  return { ...settings, modes: settings.modes.map((mode) => ({ ...mode })) };
}

/** The object-snap mode the settings ask for: the sum of the bits of the modes on, or 0 when object snap is off. */
export function osmodeOf(settings: SnapSettings): number {
  if (!settings.osnapEnabled) return 0;
  return settings.modes.reduce((sum, mode) => (mode.enabled ? sum + mode.bit : sum), 0);
}
