// The lineweight dialog's codes (CELWEIGHT values in hundredths of a
// millimetre, negative ones for ByLayer, ByBlock and Default), their labels
// and the thickness of their sample lines.

export const LINEWEIGHT_CODES: readonly number[] = [
  -3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211,
];

const NAMED: Readonly<Record<number, string>> = { [-3]: 'ByLayer', [-2]: 'ByBlock', [-1]: 'Default' };

/** "ByLayer", "ByBlock", "Default", or the millimetres with two decimals ("0.25mm"). */
export const lineweightLabel = (code: number): string => NAMED[code] ?? `${(code / 100).toFixed(2)}mm`;

/** The sample line's thickness in pixels. */
export const lineweightSampleWidth = (code: number): number => (code <= 0 ? 1 : Math.max(1, (code / 100) * 3));
