// Distinct types for the coordinate spaces and angle units the page mixes:
// world points are drawing units (y up), screen points are CSS pixels (y down),
// device points are CSS pixels times the device pixel ratio (the engine's view
// operations take these).
// The brands exist only for the compiler, so a mix-up fails to build.
declare const brand: unique symbol;
type Brand<T, B extends string> = T & { readonly [brand]: B };

export interface XY {
  x: number;
  y: number;
}
export type WorldPoint = Brand<XY, 'world'>;
export type ScreenPoint = Brand<XY, 'screen'>;
export type DevicePoint = Brand<XY, 'device'>;
export type Radians = Brand<number, 'radians'>;
export type Degrees = Brand<number, 'degrees'>;

export const world = (x: number, y: number): WorldPoint => ({ x, y }) as WorldPoint;
export const screen = (x: number, y: number): ScreenPoint => ({ x, y }) as ScreenPoint;
export const device = (x: number, y: number): DevicePoint => ({ x, y }) as DevicePoint;
/** A CSS-pixel point in device pixels. */
export const toDevice = (point: ScreenPoint, dpr: number): DevicePoint => device(point.x * dpr, point.y * dpr);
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
