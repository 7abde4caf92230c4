// The toolbar's row within a narrower window: it scrolls sideways, and when
// it is wider than the window two arrow buttons at its ends bring its hidden
// groups in (the wheel over it scrolls it too). A scrollbar alone was no way
// to the end: overlay scrollbars show only under a pointer already there.
import { makeElement } from '../dom';

/** The share of the visible width one arrow press moves the row by. */
const STEP = 0.8;

export class ToolbarScroller {
  readonly element: HTMLElement;
  private readonly viewport: HTMLElement;
  private readonly back: HTMLButtonElement;
  private readonly forward: HTMLButtonElement;

  constructor(doc: Document, row: HTMLElement) {
    this.element = makeElement(doc, 'div', 'toolbar-scroller');
    this.viewport = makeElement(doc, 'div', 'toolbar-viewport');
    this.viewport.append(row);
    this.back = this.arrow(doc, 'toolbar-scroll-back', '◀', -1);
    this.forward = this.arrow(doc, 'toolbar-scroll-forward', '▶', 1);
    this.element.append(this.back, this.viewport, this.forward);
    this.viewport.addEventListener('scroll', () => this.update());
    this.viewport.addEventListener(
      'wheel',
      (event) => {
        const delta = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
        if (delta === 0 || this.viewport.scrollWidth <= this.viewport.clientWidth) return;
        event.preventDefault();
        this.viewport.scrollLeft += delta;
      },
      { passive: false },
    );
    doc.defaultView?.addEventListener('resize', () => this.update());
  }

  private arrow(doc: Document, className: string, icon: string, direction: 1 | -1): HTMLButtonElement {
    const button = makeElement(doc, 'button', `toolbar-scroll ${className}`, icon) as HTMLButtonElement;
    button.type = 'button';
    button.hidden = true;
    // The focus stays where it was, as on the toolbar's own buttons.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      this.viewport.scrollLeft += direction * Math.max(1, Math.round(this.viewport.clientWidth * STEP));
      this.update();
    });
    return button;
  }

  /** Shows the arrows while the row is wider than its room, each enabled while there is more on its side. */
  update(): void {
    const view = this.viewport;
    const overflows = view.scrollWidth > view.clientWidth + 1;
    this.back.hidden = !overflows;
    this.forward.hidden = !overflows;
    this.back.disabled = view.scrollLeft <= 0;
    this.forward.disabled = view.scrollLeft + view.clientWidth >= view.scrollWidth - 1;
  }
}
