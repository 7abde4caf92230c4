// The wheel and the double click on the canvas: Ctrl or Meta with the wheel
// zooms about the pointer, the plain wheel pans, a double click zooms to the
// drawing's extents.
import { toDevice } from '../geometry/spaces';
import { canvasPoint, pagePoint, type InputPorts } from './inputPorts';
import { wheelZoomFactor } from './pointerRules';

export interface WheelLike {
  clientX: number;
  clientY: number;
  deltaX: number;
  deltaY: number;
  ctrlKey: boolean;
  metaKey: boolean;
  preventDefault(): void;
}

export function handleWheel(ports: InputPorts, event: WheelLike): void {
  event.preventDefault();
  const view = ports.view();
  if (!view || !ports.live()) return;
  if (event.ctrlKey || event.metaKey) {
    const at = toDevice(canvasPoint(ports, pagePoint(event)), view.dpr);
    ports.bridge.zoomAt(wheelZoomFactor(event.deltaY), at.x, at.y);
    ports.showViewScale();
  } else {
    ports.bridge.pan(-event.deltaX * view.dpr, -event.deltaY * view.dpr);
  }
  ports.render();
}

/** Paper layouts and their viewports take the double click first, once they exist; otherwise it zooms to extents. */
export function handleDoubleClick(ports: InputPorts): void {
  if (!ports.live()) return;
  ports.bridge.zoomExtents();
  ports.showViewScale();
  ports.render();
}
