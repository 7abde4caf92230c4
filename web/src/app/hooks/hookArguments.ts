// What the structured commands share: the answer object, the readers of
// their argument objects, and the failure answers. Every command answers a
// plain object; a refused argument answers a failure before anything changes.
import { finiteNumber, isObject } from '../../values/jsonValues';

export type Answer = Record<string, unknown>;
export type Arguments = Record<string, unknown>;

export const failed = (error: string): Answer => ({ success: false, error });

/** Thrown by the readers below; the command interface turns it into a failure answer. */
export class BadArgument extends Error {}

/** A point given as [x, y] or {x, y}; anything else counts as (0, 0). */
export function pointOf(value: unknown): { x: number; y: number } {
  if (Array.isArray(value)) return { x: finiteNumber(value[0]) ?? 0, y: finiteNumber(value[1]) ?? 0 };
  if (isObject(value)) return { x: finiteNumber(value.x) ?? 0, y: finiteNumber(value.y) ?? 0 };
  return { x: 0, y: 0 };
}

/** A point that must be given as {x, y} (or [x, y]) with numbers. */
export function requiredPoint(args: Arguments, key: string): { x: number; y: number } {
  const value = args[key];
  const [x, y] = Array.isArray(value) ? value : isObject(value) ? [value.x, value.y] : [];
  const point = { x: finiteNumber(x), y: finiteNumber(y) };
  if (point.x === null || point.y === null) throw new BadArgument(`${key} must be a point {x, y}`);
  return { x: point.x, y: point.y };
}

/** A number argument: the fallback when absent, a refusal when present but not a number. */
export function numberArg(args: Arguments, key: string, fallback: number): number;
export function numberArg(args: Arguments, key: string): number | undefined;
export function numberArg(args: Arguments, key: string, fallback?: number): number | undefined {
  const value = args[key];
  if (value === undefined || value === null) return fallback;
  const n = finiteNumber(value);
  if (n === null) throw new BadArgument(`${key} must be a number`);
  return n;
}

/** A number argument that must be given. */
export function requiredNumber(args: Arguments, key: string): number {
  const n = numberArg(args, key);
  if (n === undefined) throw new BadArgument(`${key} is required`);
  return n;
}

/** A non-empty text argument, or undefined when absent. */
export function textArg(args: Arguments, key: string): string | undefined {
  const value = args[key];
  if (value === undefined || value === null) return undefined;
  if (typeof value !== 'string' && typeof value !== 'number') throw new BadArgument(`${key} must be a text`);
  return String(value);
}

export function requiredText(args: Arguments, key: string): string {
  const text = textArg(args, key);
  if (text === undefined || text.trim() === '') throw new BadArgument(`${key} is required`);
  return text;
}

/** A boolean argument (true, false, or their texts), or undefined when absent. */
export function booleanArg(args: Arguments, key: string): boolean | undefined {
  const value = args[key];
  if (value === undefined || value === null) return undefined;
  if (value === true || value === 'true') return true;
  if (value === false || value === 'false') return false;
  throw new BadArgument(`${key} must be true or false`);
}
