// The strip under the drawing where prompts and every message of the page
// are shown. This holds its elements, the prompt and the output list; typed
// input, history and suggestions are routed by the controller's command-line
// handling.
import { tRawHtml } from '../../i18n';

const MAX_OUTPUTS = 200;
const MAX_OUTPUT_ELEMENTS = 30;

export class CommandLine {
  private readonly outputs: string[] = [];
  private readonly promptElement: HTMLElement;
  private readonly inputElement: HTMLInputElement;
  private readonly historyElement: HTMLElement;
  private currentPrompt = '命令:';

  constructor(containerId: string, doc: Document = document) {
    const container = doc.getElementById(containerId);
    if (!container) throw new Error(`Container ${containerId} not found`);
    container.innerHTML = tRawHtml(
      '<div class="command-line" data-testid="command-line">' +
        '<div class="command-input-row">' +
        '<span class="command-prompt" id="command-prompt-display">命令:</span>' +
        '<input class="command-input" id="command-input" type="text" autocomplete="off" spellcheck="false" ' +
        'placeholder="输入命令或别名 (如 LINE, L, CIRCLE, C)..." />' +
        '</div>' +
        '<div class="command-history" id="command-history"></div>' +
        '<div class="command-suggestions" id="command-suggestions"></div>' +
        '</div>',
    );
    this.promptElement = container.querySelector<HTMLElement>('#command-prompt-display')!;
    this.inputElement = container.querySelector<HTMLInputElement>('#command-input')!;
    this.historyElement = container.querySelector<HTMLElement>('#command-history')!;
    this.currentPrompt = this.promptElement.textContent ?? '';
  }

  setPrompt(text: string): void {
    this.currentPrompt = text;
    this.promptElement.textContent = text;
  }

  getPrompt(): string {
    return this.currentPrompt;
  }

  setPlaceholder(text: string): void {
    this.inputElement.placeholder = text;
  }

  /** Prints one entry at the top of the output list. */
  addOutput(text: string): void {
    const item = this.historyElement.ownerDocument.createElement('div');
    item.className = 'command-output-item';
    item.textContent = text;
    this.historyElement.insertBefore(item, this.historyElement.firstChild);
    this.outputs.push(text);
    if (this.outputs.length > MAX_OUTPUTS) this.outputs.splice(0, this.outputs.length - MAX_OUTPUTS);
    while (this.historyElement.children.length > MAX_OUTPUT_ELEMENTS) this.historyElement.lastElementChild?.remove();
  }

  getOutputs(): string[] {
    return [...this.outputs];
  }

  focus(): void {
    this.inputElement.focus();
  }

  /** Appends characters typed elsewhere (on the canvas) to the field and focuses it. */
  typeIntoInput(text: string): void {
    this.inputElement.value += text;
    this.inputElement.focus();
  }
}
