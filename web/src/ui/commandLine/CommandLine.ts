// The strip under the drawing where the user types commands and answers
// prompts, and where every message of the page is printed. It owns the input
// field and its keys, the prompt, the history, the suggestions with Tab
// completion and the output list; where an entered line goes is the
// controller's (handleCommandLine). Every text is inserted as text.
import { t, tRawHtml } from '../../i18n';
import { containerOf } from '../dom';
import {
  completion,
  historyStep,
  suggestionsFor,
  withHistoryEntry,
  type CatalogueEntry,
  type HistoryEntry,
} from './commandCatalogue';

const MAX_OUTPUTS = 200;
const MAX_OUTPUT_ELEMENTS = 30;
const MAX_SUGGESTIONS = 10;
const HISTORY_ITEMS_SHOWN = 10;
const HIDE_SUGGESTIONS_AFTER_BLUR_MS = 200;

export type CommandCallback = (first: string, rest: string[]) => void;

export class CommandLine {
  private history: HistoryEntry[] = [];
  private historyIndex = -1;
  private readonly outputs: string[] = [];
  /** The catalogue, read again whenever it is used, so alias changes show at once. */
  private catalogueSource: () => CatalogueEntry[] = () => [];
  /** Entries added by the page after start-up. */
  private readonly added: CatalogueEntry[] = [];
  private readonly promptElement: HTMLElement;
  private readonly inputElement: HTMLInputElement;
  private readonly historyElement: HTMLElement;
  private readonly suggestionsElement: HTMLElement;
  private currentPrompt = '命令:';
  private currentOptions: string[] = [];
  private textInputMode = false;
  private onCommandCallback: CommandCallback | null = null;
  private onCancelCallback: (() => void) | null = null;
  private onOptionSelectCallback: ((option: string) => void) | null = null;

  constructor(containerId: string, doc: Document = document) {
    const container = containerOf(containerId, doc);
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
    this.suggestionsElement = container.querySelector<HTMLElement>('#command-suggestions')!;
    this.currentPrompt = this.promptElement.textContent ?? '';
    this.suggestionsElement.style.display = 'none';

    const input = this.inputElement;
    input.addEventListener('keydown', (event) => this.keyDown(event));
    input.addEventListener('input', () => this.showSuggestions(input.value));
    input.addEventListener('blur', () => {
      const timer = doc.defaultView?.setTimeout ?? setTimeout;
      timer(() => this.hideSuggestions(), HIDE_SUGGESTIONS_AFTER_BLUR_MS);
    });
  }

  private keyDown(event: KeyboardEvent): void {
    switch (event.key) {
      case 'Enter':
        event.preventDefault();
        this.executeCommand();
        return;
      case 'Escape':
        this.inputElement.value = '';
        this.hideSuggestions();
        this.onCancelCallback?.();
        return;
      case 'ArrowUp':
      case 'ArrowDown': {
        event.preventDefault();
        this.historyIndex = historyStep(this.historyIndex, event.key, this.history.length);
        const entry = this.history[this.historyIndex];
        if (entry) this.inputElement.value = entry.command;
        return;
      }
      case 'Tab':
        event.preventDefault();
        this.autoComplete();
        return;
      case ' ':
        // Space in the empty field confirms or repeats as Enter does (and as
        // Space on the drawing does); typed lines keep their blanks ("PLOT
        // PDF x.pdf", the point "3 4"), and free text always does.
        if (this.textInputMode || this.inputElement.value.trim() !== '') return;
        event.preventDefault();
        this.executeCommand();
        return;
    }
  }

  /** Runs what the field holds. */
  executeCommand(): void {
    const text = this.inputElement.value.trim();
    if (text === '') {
      this.onCommandCallback?.('', []);
      this.hideSuggestions();
      return;
    }
    this.addToHistory(text);
    // The field is emptied before the line runs, so a command that prints
    // or prompts finds it ready for the next answer.
    this.inputElement.value = '';
    this.hideSuggestions();
    if (this.textInputMode) this.onCommandCallback?.(text, []);
    else {
      const [first = '', ...rest] = text.split(/\s+/);
      this.onCommandCallback?.(first.toUpperCase(), rest);
    }
  }

  private addToHistory(command: string): void {
    const before = this.history;
    this.history = withHistoryEntry(before, command, Date.now());
    if (this.history[0] === before[0]) return;
    this.historyIndex = -1;
    for (const item of [...this.historyElement.querySelectorAll('.history-item')]) item.remove();
    const doc = this.historyElement.ownerDocument;
    for (const entry of this.history.slice(0, HISTORY_ITEMS_SHOWN)) {
      const item = doc.createElement('div');
      item.className = 'history-item';
      item.textContent = entry.command;
      this.historyElement.appendChild(item);
    }
  }

  private showSuggestions(text: string): void {
    const found = suggestionsFor(text, this.catalogue()).slice(0, MAX_SUGGESTIONS);
    if (found.length === 0) {
      this.hideSuggestions();
      return;
    }
    const doc = this.suggestionsElement.ownerDocument;
    const span = (className: string, content: string): HTMLElement => {
      const element = doc.createElement('span');
      element.className = className;
      element.textContent = content;
      return element;
    };
    this.suggestionsElement.replaceChildren(
      ...found.map((entry) => {
        const row = doc.createElement('div');
        row.className = 'suggestion-item';
        row.dataset.command = entry.name;
        row.append(span('suggestion-name', entry.name));
        if (entry.aliases.length > 0) row.append(span('suggestion-aliases', ` (${entry.aliases.join(', ')})`));
        row.append(span('suggestion-desc', entry.description));
        // The press, not the click: the field's blur would hide the row first.
        row.addEventListener('mousedown', (event) => {
          event.preventDefault();
          this.inputElement.value = entry.name;
          this.executeCommand();
        });
        return row;
      }),
    );
    this.suggestionsElement.style.display = '';
  }

  private hideSuggestions(): void {
    this.suggestionsElement.replaceChildren();
    this.suggestionsElement.style.display = 'none';
  }

  /** Tab: the one matching name, or the longer common prefix of several. */
  autoComplete(): void {
    const text = this.inputElement.value;
    const completed = completion(text, this.catalogue());
    if (completed === text) return;
    this.inputElement.value = completed;
    this.showSuggestions(completed);
  }

  setPrompt(text: string): void {
    this.currentPrompt = text;
    this.currentOptions = [];
    this.promptElement.textContent = text;
  }

  getPrompt(): string {
    return this.currentPrompt;
  }

  /** Shows the prompt followed by its options in brackets and keeps the options. */
  setPromptWithOptions(prompt: string, options: readonly string[]): void {
    this.setPrompt(options.length > 0 ? `${prompt} [${options.join('/')}]` : prompt);
    this.currentPrompt = prompt;
    this.currentOptions = [...options];
  }

  getOptions(): string[] {
    return [...this.currentOptions];
  }

  setPlaceholder(text: string): void {
    this.inputElement.placeholder = text;
  }

  /** When set, an entered line is passed whole, as typed. */
  setTextInputMode(on: boolean): void {
    this.textInputMode = on;
  }

  onCommand(callback: CommandCallback): void {
    this.onCommandCallback = callback;
  }

  onCancel(callback: () => void): void {
    this.onCancelCallback = callback;
  }

  setOnOptionSelect(callback: (option: string) => void): void {
    this.onOptionSelectCallback = callback;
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

  getHistory(): HistoryEntry[] {
    return this.history.map((entry) => ({ ...entry }));
  }

  /** Where the catalogue comes from: the engine's command table and the page's own commands. */
  setCatalogueSource(source: () => CatalogueEntry[]): void {
    this.catalogueSource = source;
  }

  private catalogue(): CatalogueEntry[] {
    return [...this.catalogueSource(), ...this.added];
  }

  getCommands(): CatalogueEntry[] {
    return this.catalogue().map((entry) => ({ ...entry, aliases: [...entry.aliases] }));
  }

  addCommand(entry: CatalogueEntry): void {
    this.added.push({ ...entry, aliases: [...entry.aliases] });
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
