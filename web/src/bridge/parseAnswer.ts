// Turns engine answers into values: text that does not parse, or parses to
// the wrong kind of value, gives the caller's fallback instead of throwing.

export function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** True when `value` is the same kind of JSON value as `fallback` (array, object, or any object for null). */
function sameKind(value: unknown, fallback: unknown): boolean {
  if (Array.isArray(fallback)) return Array.isArray(value);
  if (fallback === null) return typeof value === 'object' && value !== null;
  if (typeof fallback === 'object') return isObject(value);
  return typeof value === typeof fallback;
}

/** A fresh copy of the fallback, so that no caller can change another's. */
export function fresh<T>(fallback: T): T {
  return fallback === null || typeof fallback !== 'object' ? fallback : structuredClone(fallback);
}

export function parseAnswer<T>(answer: unknown, fallback: T): T {
  if (typeof answer !== 'string') return fresh(fallback);
  try {
    const value: unknown = JSON.parse(answer);
    return sameKind(value, fallback) ? (value as T) : fresh(fallback);
  } catch {
    return fresh(fallback);
  }
}

/** A finite number from a number or numeric text, else null. */
export function finiteNumber(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'bigint') return Number(value);
  if (typeof value === 'string' && value.trim() !== '') {
    const n = Number(value);
    return Number.isFinite(n) ? n : null;
  }
  return null;
}
