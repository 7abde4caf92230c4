// The page's keyboard shortcuts: every key press on the page is matched
// against the binding table before anything else sees it. A match is taken
// from the page (its default suppressed, its propagation stopped, so the
// drawing's own key handling never gets it) and announced as the page event
// "shortcut:command", or runs the binding's action.
import { inTextField } from '../../input/canvasKeys';
import { bindingText, defaultBindings, findBinding, passesTextField, removedBy, servesTextFields, type Binding, type Modifiers } from './bindings';

/** The command line's input field: the one text field where Delete and Backspace may erase. */
export const COMMAND_INPUT_ID = 'command-input';

export class ShortcutManager {
  private bindings: Binding[] = defaultBindings();
  private enabled = true;
  private readonly listener = (event: Event) => this.keyDown(event as KeyboardEvent);

  constructor(private readonly doc: Document = document) {
    doc.addEventListener('keydown', this.listener);
  }

  private keyDown(event: KeyboardEvent): void {
    if (!this.enabled) return;
    const binding = findBinding(this.bindings, event);
    if (!binding) return;
    if (inTextField(event.target) && !servesTextFields(binding)) {
      const field = event.target as HTMLInputElement;
      if (!passesTextField(event.key, { commandLine: field.id === COMMAND_INPUT_ID, empty: !field.value })) return;
    }
    event.preventDefault();
    event.stopPropagation();
    if (binding.action) binding.action();
    else if (binding.command) {
      this.doc.dispatchEvent(new CustomEvent('shortcut:command', { detail: { command: binding.command, key: event.key } }));
    }
  }

  addBinding(binding: Binding): void {
    this.bindings.push(binding);
  }

  /** Removes every binding of the key, or only those with exactly these modifiers. */
  removeBinding(key: string, modifiers?: Modifiers): void {
    this.bindings = this.bindings.filter((binding) => !removedBy(binding, key, modifiers));
  }

  getBindings(): Binding[] {
    return [...this.bindings];
  }

  getBindingsByCategory(category: string): Binding[] {
    return this.bindings.filter((binding) => binding.category === category);
  }

  /** The keys of the first binding that sends the command, as shown to the user. */
  getShortcutForCommand(command: string): string | undefined {
    const binding = this.bindings.find((b) => b.command === command);
    return binding ? bindingText(binding) : undefined;
  }

  enable(): void {
    this.enabled = true;
  }

  disable(): void {
    this.enabled = false;
  }

  isEnabled(): boolean {
    return this.enabled;
  }

  dispose(): void {
    this.doc.removeEventListener('keydown', this.listener);
  }
}
