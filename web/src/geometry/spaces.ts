// Distinct types for the coordinate spaces and angle units the page mixes:
// world points are drawing units (y up), screen points are CSS pixels (y down).
// The brands exist only for the compiler, so a mix-up fails to build.
declare const brand: unique symbol;
type Brand<T, B extends string> = T & { readonly [brand]: B };

export interface XY {
  x: number;
  y: number;
}
export type WorldPoint = Brand<XY, 'world'>;
export type ScreenPoint = Brand<XY, 'screen'>;
export type Radians = Brand<number, 'radians'>;
export type Degrees = Brand<number, 'degrees'>;

export const world = (x: number, y: number): WorldPoint => ({ x, y }) as WorldPoint;
export const screen = (x: number, y: number): ScreenPoint => ({ x, y }) as ScreenPoint;
export const radians = (value: number): Radians => value as Radians;
export const degrees = (value: number): Degrees => value as Degrees;
export const toRadians = (value: Degrees): Radians => ((value * Math.PI) / 180) as Radians;

/** Axis-aligned box, in whichever space its user says. */
export interface Box {
  minX: number;
  minY: number;
  maxX: number;
  maxY: number;
}
