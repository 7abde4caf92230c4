// The name a new layout gets when the user gives none, and the way a taken
// name is moved on until it is free.

/** "Layout" + n becomes "Layout" + (n + 1); a name without trailing digits gets "1". */
export function bumpTrailingNumber(name: string): string {
  const match = /^(.*?)(\d+)$/.exec(name);
  if (!match) return `${name}1`;
  return match[1]! + String(BigInt(match[2]!) + 1n);
}

/** The first free name from `wanted`, or from "Layout" + (paper layouts + 1) when none is given. */
export function newLayoutName(taken: readonly string[], paperLayoutCount: number, wanted?: string): string {
  const names = new Set(taken);
  let name = wanted ?? `Layout${paperLayoutCount + 1}`;
  while (names.has(name)) name = bumpTrailingNumber(name);
  return name;
}
