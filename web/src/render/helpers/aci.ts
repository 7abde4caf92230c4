// The ACI colour table the renderers share, built by the same rule as the
// engine's palette: the first nine fixed entries, 24 hues in groups of ten and
// six greys. 0 and 7 both show white here (the engine keeps 0 black).
const FIXED: Record<number, [number, number, number]> = {
  1: [255, 0, 0],
  2: [255, 255, 0],
  3: [0, 255, 0],
  4: [0, 255, 255],
  5: [0, 0, 255],
  6: [255, 0, 255],
  8: [65, 65, 65],
  9: [128, 128, 128],
  250: [51, 51, 51],
  251: [80, 80, 80],
  252: [105, 105, 105],
  253: [130, 130, 130],
  254: [190, 190, 190],
  255: [255, 255, 255],
};

// Channels (0..1) of the full-intensity hue of group 0-23; hues step by 15° from red.
function hue(group: number): [number, number, number] {
  const h = (group * 15) / 60;
  const sector = Math.floor(h) % 6;
  const f = h - Math.floor(h);
  switch (sector) {
    case 0: return [1, f, 0];
    case 1: return [1 - f, 1, 0];
    case 2: return [0, 1, f];
    case 3: return [0, 1 - f, 1];
    case 4: return [f, 0, 1];
    default: return [1, 0, 1 - f];
  }
}

// Each hue has five levels; each level is followed by its pale version, which
// rises from its own floor towards the level. Channels are rounded down, as
// in the engine's palette.
const LEVELS = [255, 189, 129, 104, 79];
const PALE_FLOORS = [170, 126, 86, 69, 53];

function hex(rgb: readonly number[]): string {
  return '#' + rgb.map((c) => c.toString(16).padStart(2, '0').toUpperCase()).join('');
}

function buildTable(): Map<number, string> {
  const table = new Map<number, string>();
  table.set(0, '#ffffff');
  table.set(7, '#ffffff');
  for (const [index, rgb] of Object.entries(FIXED)) table.set(Number(index), hex(rgb));
  for (let group = 0; group < 24; group++) {
    const channels = hue(group);
    LEVELS.forEach((level, shade) => {
      const floor = PALE_FLOORS[shade] ?? 0;
      const index = 10 + group * 10 + shade * 2;
      table.set(index, hex(channels.map((c) => Math.floor(c * level))));
      table.set(index + 1, hex(channels.map((c) => Math.floor(floor + c * (level - floor)))));
    });
  }
  return table;
}

const ACI_TABLE = buildTable();

/** The colour text of an ACI number, or undefined outside 0-255. */
export function aciColor(index: number): string | undefined {
  return Number.isInteger(index) ? ACI_TABLE.get(index) : undefined;
}
