// The drawing canvas as a drop zone for DXF and DWG files: highlighted while
// something is dragged over it, and handing on the first dropped file (with
// the drag's plain-text item, which some file managers fill with the path).
const ACCEPTED = new Set(['dxf', 'dwg']);
const DRAGGING_CLASS = 'drag-over';

/** The text after a name's last ".", lower-cased. */
export function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}

/** Makes the element a drop zone; answers the function that undoes it. */
export function attachDropZone(element: HTMLElement, onDrop: (file: File, textPath: string | null) => void): () => void {
  let dragging = false;
  const stop = () => {
    dragging = false;
    element.classList.remove(DRAGGING_CLASS);
  };
  const consume = (event: Event) => {
    event.preventDefault();
    event.stopPropagation();
  };
  const enter = (event: Event) => {
    consume(event);
    if (dragging) return;
    dragging = true;
    element.classList.add(DRAGGING_CLASS);
  };
  const leave = (event: Event) => {
    if (event.target === element) stop();
  };
  const drop = (event: Event) => {
    consume(event);
    stop();
    const data = (event as DragEvent).dataTransfer;
    const file = data?.files?.[0];
    if (!file || !ACCEPTED.has(extensionOf(file.name))) return;
    const text = data?.getData('text/plain') ?? '';
    onDrop(file, text === '' ? null : text);
  };
  const listeners: [string, (event: Event) => void][] = [
    ['dragover', consume],
    ['dragenter', enter],
    ['dragleave', leave],
    ['drop', drop],
  ];
  for (const [type, listener] of listeners) element.addEventListener(type, listener);
  return () => {
    for (const [type, listener] of listeners) element.removeEventListener(type, listener);
  };
}
