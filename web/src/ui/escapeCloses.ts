// Escape closes the dialog, preview or pop-up the page opened last, and does
// nothing else: the key is taken before any other handler sees it (the
// window's capture phase), so the command behind it, the command line and
// the drawing never get it. Each part registers what it opens when it opens
// it; a closed one is forgotten.

interface Closable {
  isOpen(): boolean;
  close(): void;
}

const registered = new WeakMap<Document, Closable[]>();

function onKey(list: Closable[], event: KeyboardEvent): void {
  if (event.key !== 'Escape') return;
  forgetClosed(list);
  const top = list.pop();
  if (!top) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  top.close();
}

function forgetClosed(list: Closable[]): void {
  for (let i = list.length - 1; i >= 0; i--) if (!list[i]!.isOpen()) list.splice(i, 1);
}

/** Escape closes this, while it is open, before anything opened earlier. */
export function closeOnEscape(doc: Document, isOpen: () => boolean, close: () => void): void {
  let list = registered.get(doc);
  if (!list) {
    const created: Closable[] = [];
    list = created;
    registered.set(doc, created);
    const target: EventTarget = doc.defaultView ?? doc;
    target.addEventListener('keydown', (event) => onKey(created, event as KeyboardEvent), true);
  }
  forgetClosed(list);
  list.push({ isOpen, close });
}

/** Escape closes the element (through `close`) while it is on the page. */
export function closeElementOnEscape(element: Element, close: () => void): void {
  closeOnEscape(element.ownerDocument, () => element.isConnected, close);
}
