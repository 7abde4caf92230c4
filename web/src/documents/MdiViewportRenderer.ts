// Draws the document window frames over the drawing area: a title bar with
// minimise, maximise and close per window, the active frame above the
// others. With a single window shown whole, or the active one maximised,
// there is nothing to frame, so the layer is emptied and steps aside.
import { tr } from '../i18n';
import { FRAME_BORDER, framesShown, TITLE_BAR_HEIGHT, type DocumentWindow } from './MdiWindowManager';

export interface FrameActions {
  activate(docId: string): void;
  close(docId: string): void;
  minimize(docId: string): void;
  maximize(docId: string): void;
}

const ACTIVE_LAYER = 'mdi-active';

export class MdiViewportRenderer {
  private readonly frames = new Map<string, { frame: HTMLElement; title: HTMLElement }>();

  constructor(
    private readonly container: HTMLElement,
    private readonly actions: FrameActions,
  ) {}

  render(windows: readonly DocumentWindow[]): void {
    if (!framesShown(windows)) {
      for (const { frame } of this.frames.values()) frame.remove();
      this.frames.clear();
      this.container.classList.remove(ACTIVE_LAYER);
      return;
    }
    const live = new Set(windows.map((window) => window.docId));
    for (const [docId, { frame }] of this.frames) {
      if (live.has(docId)) continue;
      frame.remove();
      this.frames.delete(docId);
    }
    for (const window of windows) {
      const parts = this.frames.get(window.docId) ?? this.createFrame(window.docId);
      const style = parts.frame.style;
      style.left = `${window.x}px`;
      style.top = `${window.y}px`;
      style.width = `${window.width}px`;
      style.height = `${window.height}px`;
      style.zIndex = window.isActive ? '2' : '1';
      parts.frame.classList.toggle('active', window.isActive);
      parts.frame.classList.toggle('minimized', window.isMinimized);
      parts.title.textContent = window.title;
    }
    this.container.classList.add(ACTIVE_LAYER);
  }

  private createFrame(docId: string): { frame: HTMLElement; title: HTMLElement } {
    const page = this.container.ownerDocument;
    const element = (tag: string, className: string) => {
      const made = page.createElement(tag);
      made.className = className;
      return made;
    };
    const frame = element('div', 'mdi-viewport');
    frame.dataset.docId = docId;
    // The canvas is placed inside these (canvasBox): they are set here, not left to the style sheet.
    frame.style.borderWidth = `${FRAME_BORDER}px`;
    frame.style.boxSizing = 'border-box';
    const titleBar = element('div', 'mdi-viewport-titlebar');
    titleBar.style.height = `${TITLE_BAR_HEIGHT}px`;
    titleBar.style.flex = `0 0 ${TITLE_BAR_HEIGHT}px`;
    const title = element('span', 'mdi-viewport-title');
    const controls = element('div', 'mdi-viewport-controls');
    const button = (text: string, label: string, action: (docId: string) => void) => {
      const made = element('button', 'mdi-viewport-btn') as HTMLButtonElement;
      made.type = 'button';
      made.textContent = text;
      made.title = tr(label);
      // A button acts on its own; the press must not also activate the frame.
      made.addEventListener('mousedown', (event) => event.stopPropagation());
      made.addEventListener('click', (event) => {
        event.stopPropagation();
        action(docId);
      });
      return made;
    };
    controls.append(
      button('—', '最小化', (id) => this.actions.minimize(id)),
      button('□', '最大化', (id) => this.actions.maximize(id)),
      button('×', '关闭', (id) => this.actions.close(id)),
    );
    titleBar.append(title, controls);
    frame.append(titleBar, element('div', 'mdi-viewport-content'));
    frame.addEventListener('mousedown', () => this.actions.activate(docId));
    this.container.append(frame);
    const parts = { frame, title };
    this.frames.set(docId, parts);
    return parts;
  }
}
