import { describe, expect, it } from 'vitest';
import { SelectionState } from './selectionState';

describe('SelectionState', () => {
  it('moves its generation on when the ids change, not when the same ids come in a new list', () => {
    const state = new SelectionState();
    expect(state.generation).toBe(0);
    const first = ['a', 'b'];
    state.update(first);
    expect(state.generation).toBe(1);
    expect([...state.selected]).toEqual(['a', 'b']);
    const set = state.selected;
    state.update(['a', 'b']);
    expect(state.generation).toBe(1);
    expect(state.selected).toBe(set);
    state.update(['b', 'a']);
    expect(state.generation).toBe(2);
    state.update([]);
    expect(state.generation).toBe(3);
    expect(state.selected.size).toBe(0);
  });
});
