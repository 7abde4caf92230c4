// A small record of named dimension style presets and the current style
// made from them. The workspace creates one at start and reads nothing from
// it; it is the place dimension style presets are kept by name.

export interface DimStyle {
  name: string;
  dimscale: number;
  dimtxt: number;
  dimasz: number;
  dimexo: number;
  dimexe: number;
  dimgap: number;
  dimdec: number;
  dimclrd: number;
  dimclre: number;
  dimclrt: number;
}

const style = (name: string, [dimscale, dimtxt, dimasz, dimexo, dimexe, dimgap, dimdec]: number[]): DimStyle => ({
  name,
  dimscale: dimscale!,
  dimtxt: dimtxt!,
  dimasz: dimasz!,
  dimexo: dimexo!,
  dimexe: dimexe!,
  dimgap: dimgap!,
  dimdec: dimdec!,
  dimclrd: 7,
  dimclre: 7,
  dimclrt: 7,
});

const PRESETS: readonly DimStyle[] = [
  style('ISO-25', [1, 2.5, 2.5, 0.625, 1.25, 0.625, 2]),
  style('Standard', [1, 0.18, 0.18, 0.0625, 0.18, 0.09, 4]),
  style('Architectural', [1, 0.125, 0.125, 0.0625, 0.18, 0.09, 2]),
];

export class DimStyleManager {
  private readonly presets = new Map(PRESETS.map((preset) => [preset.name, preset]));
  private current: DimStyle = { ...PRESETS[0]! };

  /** A copy of the current style. */
  getCurrentStyle(): DimStyle {
    return { ...this.current };
  }

  /** Sets one value of the current style; a key the style does not have changes nothing and answers false. */
  setStyleParam<K extends keyof DimStyle>(key: K, value: DimStyle[K]): boolean;
  setStyleParam(key: string, value: string | number): boolean;
  setStyleParam(key: string, value: string | number): boolean {
    if (!Object.hasOwn(this.current, key)) return false;
    (this.current as unknown as Record<string, unknown>)[key] = value;
    return true;
  }

  /** Makes a copy of the named preset the current style; false for an unknown name. */
  applyPreset(name: string): boolean {
    const preset = this.presets.get(name);
    if (!preset) return false;
    this.current = { ...preset };
    return true;
  }

  /** A copy of the named preset, or undefined. */
  getPreset(name: string): DimStyle | undefined {
    const preset = this.presets.get(name);
    return preset ? { ...preset } : undefined;
  }

  /** The presets' names. */
  listPresets(): string[] {
    return [...this.presets.keys()];
  }
}
