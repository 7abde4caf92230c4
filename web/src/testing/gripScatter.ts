// Grips for the tests of the grip pictures: a seeded scatter over and past
// the sides of a view, some on the very spot of others, one of them hot.
import { emptyOverlay, type Overlay } from '../render/canvas/overlayPainter';
import { visibleWorldBox, type ViewSnapshot } from '../render/canvas/view';

export function scatterGrips(view: ViewSnapshot, count: number, seed = 7): Overlay {
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const box = visibleWorldBox(view, 10);
  const grips = Array.from({ length: count }, (_, i) => ({ x: box.minX + random() * (box.maxX - box.minX), y: box.minY + random() * (box.maxY - box.minY), index: i }));
  for (let i = 0; i + 4 < count; i += 10) {
    grips[i + 1] = { ...grips[i]!, index: i + 1 };
    grips[i + 4] = { ...grips[i]!, index: i + 4 };
  }
  return { ...emptyOverlay(), grips, hotGrip: 24 };
}
