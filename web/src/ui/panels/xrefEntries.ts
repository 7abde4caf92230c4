// The external-reference panel's data: its actions and the "name=path"
// answer of the attach and overlay prompts.

export type XrefOperation = 'ATTACH' | 'OVERLAY' | 'RELOAD' | 'XCLIP_NEW' | 'DETACH';

/** A reference as the panel lists it. */
export interface XrefEntry {
  name: string;
  path: string;
  state?: string;
  isOverlay?: boolean;
}

/**
 * An answer "name=path", split at the first "=" (which must not be the first
 * character); both parts trimmed and non-empty. Anything else is nothing.
 */
export function parseNamePath(answer: string | null): { name: string; path: string } | null {
  if (answer === null) return null;
  const at = answer.indexOf('=');
  if (at <= 0) return null;
  const name = answer.slice(0, at).trim();
  const path = answer.slice(at + 1).trim();
  return name !== '' && path !== '' ? { name, path } : null;
}
