// Stand-ins for the few element and document members the layout tabs use,
// for unit tests in the node environment (the page tests use the real DOM).

/** The little of an element the tab bar uses. */
export class FakeElement {
  className = '';
  textContent = '';
  type = '';
  title = '';
  readonly dataset: Record<string, string> = {};
  readonly attributes: Record<string, string> = {};
  children: FakeElement[] = [];
  parent: FakeElement | null = null;
  private readonly listeners = new Map<string, (() => void)[]>();
  constructor(readonly ownerDocument: FakeDocument) {}
  setAttribute(name: string, value: string): void {
    this.attributes[name] = value;
  }
  addEventListener(type: string, listener: () => void): void {
    this.listeners.set(type, [...(this.listeners.get(type) ?? []), listener]);
  }
  fire(type: string): void {
    for (const listener of this.listeners.get(type) ?? []) listener();
  }
  append(...children: FakeElement[]): void {
    for (const child of children) child.parent = this;
    this.children.push(...children);
  }
  replaceChildren(...children: FakeElement[]): void {
    this.children = [];
    this.append(...children);
  }
  remove(): void {
    if (this.parent) this.parent.children = this.parent.children.filter((child) => child !== this);
  }
}

export class FakeDocument {
  readonly container = new FakeElement(this);
  createElement(): FakeElement {
    return new FakeElement(this);
  }
  getElementById(id: string): FakeElement | null {
    return id === 'layout-tabs-container' ? this.container : null;
  }
}
