// Where a small pop-up box goes: at the pointer, moved back inside the window
// when it would cross the right or bottom edge.
export interface Placement {
  x: number;
  y: number;
}

/** The box's corner: (x, y), or `margin` pixels inside the right or bottom edge when it would leave the window. */
export function placeInside(x: number, y: number, width: number, height: number, windowWidth: number, windowHeight: number, margin = 8): Placement {
  return {
    x: x + width > windowWidth ? Math.max(0, windowWidth - width - margin) : x,
    y: y + height > windowHeight ? Math.max(0, windowHeight - height - margin) : y,
  };
}
