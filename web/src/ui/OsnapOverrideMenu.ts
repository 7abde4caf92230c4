// The one-shot object-snap menu opened by Shift and the right button. It
// opens on the page event "osnap-override:show" and announces the chosen
// mode as "osnap-override:selected"; the controller applies it for one pick.
import { t } from '../i18n';
import { OSNAP_OVERRIDE_MODES } from '../input/osnapOverride';
import { closeElementOnEscape } from './escapeCloses';
import { placeInside } from './menuPlacement';

/** Clicks elsewhere this soon after opening belong to the gesture that opened it. */
const IGNORE_OUTSIDE_MS = 300;

type Listener = (event: Event) => void;

export class OsnapOverrideMenu {
  private element: HTMLElement | null = null;
  private openedAt = 0;
  private readonly removers: (() => void)[] = [];

  constructor(
    private readonly doc: Document = document,
    private readonly now: () => number = () => performance.now(),
  ) {
    this.on('osnap-override:show', (event) => {
      const detail = (event as CustomEvent<{ x?: unknown; y?: unknown }>).detail ?? {};
      const x = Number(detail.x);
      const y = Number(detail.y);
      if (Number.isFinite(x) && Number.isFinite(y)) this.show(x, y);
    });
    this.on('mousedown', (event) => {
      if (!this.element || this.element.contains(event.target as Node)) return;
      if (this.now() - this.openedAt < IGNORE_OUTSIDE_MS) return;
      this.hide();
    });
    this.on('keydown', (event) => {
      if (this.element && (event as KeyboardEvent).key === 'Escape') this.hide();
    });
  }

  private on(type: string, listener: Listener): void {
    this.doc.addEventListener(type, listener);
    this.removers.push(() => this.doc.removeEventListener(type, listener));
  }

  show(x: number, y: number): void {
    this.hide();
    const doc = this.doc;
    const menu = doc.createElement('div');
    menu.className = 'osnap-override-menu';
    Object.assign(menu.style, {
      position: 'fixed',
      left: `${x}px`,
      top: `${y}px`,
      minWidth: '160px',
      zIndex: '10000',
      background: '#1a1a2e',
      border: '1px solid #533483',
      borderRadius: '4px',
      padding: '4px 0',
      font: '13px system-ui, sans-serif',
      color: '#e0e0f0',
      boxShadow: '0 4px 12px rgba(0, 0, 0, 0.5)',
    });
    const heading = doc.createElement('div');
    heading.textContent = 'OSNAP Override';
    Object.assign(heading.style, { padding: '4px 12px', fontWeight: 'bold', color: '#9a9ab8' });
    const separator = doc.createElement('div');
    Object.assign(separator.style, { height: '1px', margin: '4px 0', background: '#2e2e50' });
    menu.append(heading, separator);
    for (const { mode, label } of OSNAP_OVERRIDE_MODES) {
      const item = doc.createElement('div');
      item.className = 'osnap-override-item';
      item.dataset.mode = mode;
      item.textContent = t(label);
      Object.assign(item.style, { padding: '4px 12px', cursor: 'pointer' });
      item.addEventListener('mouseenter', () => (item.style.background = '#533483'));
      item.addEventListener('mouseleave', () => (item.style.background = ''));
      item.addEventListener('click', () => {
        this.hide();
        doc.dispatchEvent(new CustomEvent('osnap-override:selected', { detail: { mode } }));
      });
      menu.appendChild(item);
    }
    doc.body.appendChild(menu);
    const box = menu.getBoundingClientRect();
    const view = doc.defaultView;
    const placed = placeInside(x, y, box.width, box.height, view?.innerWidth ?? Infinity, view?.innerHeight ?? Infinity);
    menu.style.left = `${placed.x}px`;
    menu.style.top = `${placed.y}px`;
    this.element = menu;
    this.openedAt = this.now();
    closeElementOnEscape(menu, () => this.hide());
  }

  hide(): void {
    this.element?.remove();
    this.element = null;
  }

  isVisible(): boolean {
    return this.element !== null;
  }

  dispose(): void {
    this.hide();
    for (const remove of this.removers.splice(0)) remove();
  }
}
