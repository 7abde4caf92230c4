// The status letters of the information tables and the glyph each is shown with.

/** D: done or aligned, P: partial or limited, X: not done. */
export type Status = 'D' | 'P' | 'X';

export const STATUS_GLYPH: Readonly<Record<Status, string>> = { D: '✅', P: '🟡', X: '❌' };
