// Small element helpers shared by the workspace strips and menus.

/** The element a strip builds into, given itself or by id. */
export function containerOf(container: HTMLElement | string, doc: Document = document): HTMLElement {
  if (typeof container !== 'string') return container;
  const found = doc.getElementById(container);
  if (!found) throw new Error(`Container ${container} not found`);
  return found;
}

/** A new element with its class and, when given, its text. */
export function makeElement(doc: Document, tag: string, className: string, text?: string): HTMLElement {
  const element = doc.createElement(tag);
  element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}
