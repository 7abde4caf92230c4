// Keys on the window while no text field has the focus: Escape, Enter, Space
// (Enter during a command, else held for panning), Tab (the next snap
// candidate) and every typed character (letters of either case, digits, "@",
// ",", ".", "-", "<", ...), idle or during a command, which goes to the
// command-line field and gives it the focus: the key that moves the focus
// there is never lost, and a command name arrives whole. The shortcut table
// listens on the document and sees every key first (it holds no key that
// types a character); nothing here listens earlier. Keys typed in a text
// field or a drop-down list are the element's.
import { world } from '../geometry/spaces';
import { engineText, t } from '../i18n';
import type { CommandInput } from './commandInput';
import { commandActive, type InputPorts } from './inputPorts';
import { candidatesOf, nextSnapCycle, snapCycleKey } from './snapCycle';

export interface KeyLike {
  key: string;
  repeat: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  target: EventTarget | null;
  preventDefault(): void;
}

/** One printable character (the key's own text); named keys such as "Shift" or "F3" are longer. */
const typedCharacter = (key: string): boolean => [...key].length === 1 && key !== ' ';

/** A text input, text area or editable element has the key. */
export function inTextField(target: EventTarget | null): boolean {
  const element = target as { tagName?: unknown; isContentEditable?: unknown; type?: unknown } | null;
  if (!element || typeof element.tagName !== 'string') return false;
  const tag = element.tagName.toUpperCase();
  if (tag === 'TEXTAREA' || element.isContentEditable === true) return true;
  if (tag !== 'INPUT') return false;
  const type = typeof element.type === 'string' ? element.type.toLowerCase() : 'text';
  return !['button', 'checkbox', 'radio', 'range', 'color', 'file', 'submit', 'reset', 'image'].includes(type);
}

/** A drop-down list has the key: its letters choose its entries. */
function inChoiceList(target: EventTarget | null): boolean {
  const tag = (target as { tagName?: unknown } | null)?.tagName;
  return typeof tag === 'string' && tag.toUpperCase() === 'SELECT';
}

export class CanvasKeys {
  constructor(
    private readonly ports: InputPorts,
    private readonly input: CommandInput,
  ) {}

  keyDown(event: KeyLike): void {
    const { ports } = this;
    if (!ports.live() || inTextField(event.target)) return;
    const state = ports.state;
    switch (event.key) {
      case 'Escape':
        if (!ports.closeTextWindow()) this.input.cancelActive();
        return;
      case 'Enter':
        event.preventDefault();
        this.enter();
        return;
      case ' ':
        event.preventDefault();
        if (commandActive(ports.bridge.commandState())) this.input.handleEnter();
        else if (!event.repeat) {
          state.spaceHeld = true;
          ports.setCursor('grab');
        }
        return;
      case 'Tab':
        event.preventDefault();
        this.cycleSnapCandidate();
        return;
    }
    if (!typedCharacter(event.key) || event.ctrlKey || event.metaKey || event.altKey || inChoiceList(event.target)) return;
    // Typed words and answers are gathered in the command-line field and
    // entered whole, so 1, 0, Enter gives 10 and "copy" starts COPY.
    event.preventDefault();
    ports.typeIntoCommandLine(event.key);
    ports.render();
  }

  keyUp(event: Pick<KeyLike, 'key'>): void {
    const state = this.ports.state;
    if (event.key !== ' ' || !state.spaceHeld) return;
    state.spaceHeld = false;
    if (!state.panning) this.ports.setCursor(state.panTool ? 'grab' : 'default');
  }

  /** Enter: JOIN's selection step ends with the empty text; otherwise Enter confirms or repeats. */
  private enter(): void {
    const { ports } = this;
    const state = ports.bridge.commandState();
    if (state.command === 'JOIN' && typeof state.prompt === 'string' && /已选/.test(state.prompt)) {
      const result = this.input.enterEmpty();
      if (typeof result.message === 'string') ports.setPrompt(engineText(result.message));
      ports.render();
      return;
    }
    this.input.handleEnter();
  }

  /** Tab: the next object-snap candidate near the pointer. */
  cycleSnapCandidate(): void {
    const { ports } = this;
    const state = ports.state;
    // The cycle is known by the pointer's own point: the candidate chosen
    // becomes the last pointer point, and keying on it would start a new
    // cycle at every Tab.
    const at = state.pointerWorld;
    const key = snapCycleKey(at);
    const cycle = nextSnapCycle(state.snapCycle, key, candidatesOf(ports.bridge.querySnapCandidates(at.x, at.y)));
    state.snapCycle = cycle;
    if (!cycle) {
      ports.flash(t('附近无捕捉点'));
      return;
    }
    const chosen = cycle.pts[cycle.index]!;
    state.lastMouseWorld = world(chosen.x, chosen.y);
    ports.view()?.setOverlay({ snap: { x: chosen.x, y: chosen.y, type: chosen.type } });
    ports.flash(t('捕捉 ') + `${cycle.index + 1}/${cycle.pts.length}: ${chosen.type}`);
  }
}
