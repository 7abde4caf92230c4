// Turns engine answers into values: text that does not parse, or parses to
// the wrong kind of value, gives the caller's fallback instead of throwing.
import { isObject } from '../values/jsonValues';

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
