// The offsets of multiline style elements as the multiline style dialog reads
// and shows them.

/** The finite numbers of a comma-separated list; other pieces are left out. */
export function parseOffsets(text: string): number[] {
  return text
    .split(',')
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '')
    .map(Number)
    .filter(Number.isFinite);
}

/** Offsets with two decimals, joined by " / ". */
export function formatOffsets(offsets: readonly number[]): string {
  return offsets.map((offset) => offset.toFixed(2)).join(' / ');
}

export interface MlineElement {
  offset: number;
  color: number;
  linetype: string;
}

/** The elements a new style gets: one per offset, in the given order, by layer. */
export function newStyleElements(offsets: readonly number[]): MlineElement[] {
  return offsets.map((offset) => ({ offset, color: 256, linetype: 'ByLayer' }));
}

export interface MlineStyleRow {
  name: string;
  offsets: number[];
}

/** The engine's style list; entries without a name are passed over, offsets that are not numbers count as 0. */
export function readMlineStyles(answer: Record<string, unknown>): { styles: MlineStyleRow[]; current: string } {
  const styles: MlineStyleRow[] = [];
  for (const style of Array.isArray(answer.styles) ? answer.styles : []) {
    if (typeof style !== 'object' || style === null || typeof style.name !== 'string') continue;
    const elements: unknown[] = Array.isArray(style.elements) ? style.elements : [];
    styles.push({
      name: style.name,
      offsets: elements.map((element) => {
        const offset = typeof element === 'object' && element !== null ? (element as { offset?: unknown }).offset : undefined;
        return typeof offset === 'number' && Number.isFinite(offset) ? offset : 0;
      }),
    });
  }
  const current = typeof answer.current === 'string' && answer.current !== '' ? answer.current : 'Standard';
  return { styles, current };
}
