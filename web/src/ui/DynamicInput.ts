// The prompt shown near the drawing's lower-left corner: the active command's
// prompt and, when it has any, its options in brackets. The controller drives
// it from every result it shows. Texts go in as text, never as markup.

export class DynamicInput {
  private readonly box: HTMLElement;
  private readonly promptLine: HTMLElement;
  private readonly optionLine: HTMLElement;

  constructor(container: HTMLElement) {
    const doc = container.ownerDocument;
    this.box = doc.createElement('div');
    this.box.className = 'dynamic-input-overlay';
    Object.assign(this.box.style, {
      position: 'absolute',
      left: '20px',
      bottom: '60px',
      minWidth: '200px',
      padding: '6px 10px',
      background: 'rgba(20, 20, 32, 0.85)',
      border: '1px solid #666',
      borderRadius: '3px',
      font: '13px monospace',
      pointerEvents: 'none',
      zIndex: '20',
      display: 'none',
    });
    this.promptLine = doc.createElement('div');
    this.promptLine.className = 'dynamic-prompt';
    this.promptLine.style.color = '#69f0ae';
    this.optionLine = doc.createElement('div');
    this.optionLine.className = 'dynamic-options';
    Object.assign(this.optionLine.style, { color: '#ffd54f', fontSize: '12px', display: 'none' });
    this.box.append(this.promptLine, this.optionLine);
    container.appendChild(this.box);
  }

  /** Shows the prompt and its options. */
  update(prompt: string, options: readonly string[] = []): void {
    this.promptLine.textContent = prompt;
    this.updateOptions(options);
    this.show();
  }

  /** "[a/b]", or the option line hidden when there are none. */
  updateOptions(options: readonly string[]): void {
    this.optionLine.textContent = options.length > 0 ? `[${options.join('/')}]` : '';
    this.optionLine.style.display = options.length > 0 ? 'block' : 'none';
  }

  show(): void {
    this.box.style.display = 'block';
  }

  hide(): void {
    this.box.style.display = 'none';
  }

  clear(): void {
    this.promptLine.textContent = '';
    this.updateOptions([]);
    this.hide();
  }

  isVisible(): boolean {
    return this.box.style.display !== 'none';
  }

  dispose(): void {
    this.box.remove();
  }
}
