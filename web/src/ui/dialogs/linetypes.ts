// Linetypes as the linetype dialog lists them: the built-in entries, the
// reader of ".lin" files that adds to them, and the spelling the engine
// knows a chosen name by.

export interface LinetypeEntry {
  name: string;
  description: string;
  /** A text picture of the dashes; empty for none. */
  pattern: string;
  /** The description is a page text, shown translated; others are shown as written. */
  translated: boolean;
}

const builtIn = (name: string, description: string, pattern = ''): LinetypeEntry => ({ name, description, pattern, translated: true });

/** The built-in list, fresh. */
export const builtInLinetypes = (): LinetypeEntry[] => [
  builtIn('Continuous', '实线'),
  builtIn('ByLayer', '随图层'),
  builtIn('ByBlock', '随块'),
  builtIn('DASHED', '虚线', '__ __ __ __'),
  builtIn('DOTTED', '点线', '. . . . . .'),
  { name: 'PHANTOM', description: ' phantom', pattern: '__ . . __ . . __', translated: false },
  builtIn('CENTER', '中心线', '__ . __ . __'),
];

/** Case folding for comparing linetype names: the engine and ".lin" files differ in case. */
export const linetypeKey = (name: string): string => name.toUpperCase();

/**
 * The linetypes a ".lin" text defines whose names are not yet in `listed`
 * (upper-case keys, updated as names are added): a line "*NAME,description"
 * with the next line, trimmed, as its pattern. Lines of no such form are
 * passed over.
 */
export function readLinFile(text: string, listed: Set<string>): LinetypeEntry[] {
  const lines = text.split(/\r\n|\r|\n/);
  const found: LinetypeEntry[] = [];
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i]!.trim();
    if (!line.startsWith('*')) continue;
    const comma = line.indexOf(',');
    if (comma < 0) continue;
    const name = line.slice(1, comma).trim();
    if (name === '') continue;
    // A header right after a header leaves the first without a pattern.
    const next = lines[i + 1]?.trim();
    let pattern = '';
    if (next !== undefined && !next.startsWith('*')) {
      pattern = next;
      i++;
    }
    const key = linetypeKey(name);
    if (listed.has(key)) continue;
    listed.add(key);
    found.push({ name, description: line.slice(comma + 1).trim(), pattern, translated: false });
  }
  return found;
}

/** The names the engine knows a current linetype by, in its spelling. */
const ENGINE_NAMES = ['ByLayer', 'ByBlock', 'Continuous', 'Dashed', 'Dotted', 'Center', 'Hidden', 'Dashdot', 'Phantom'];
const ENGINE_SPELLING = new Map(ENGINE_NAMES.map((name) => [linetypeKey(name), name]));

/** CELTYPE's value for a listed name: the engine's spelling of a name it knows, else the name as listed. */
export const engineLinetypeName = (name: string): string => ENGINE_SPELLING.get(linetypeKey(name)) ?? name;
