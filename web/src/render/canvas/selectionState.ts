// The selection as frames use it: a set to test records against, and a
// generation that changes only when the selected ids do. A frame compares
// selections by the generation instead of joining thousands of ids into one
// text on every redraw, and the set is made once per selection, not per frame.

export class SelectionState {
  private ids: readonly string[] = [];
  private set: ReadonlySet<string> = new Set();
  private count = 0;

  /** Takes the overlay's ids; the same ids in a new array keep the generation. */
  update(ids: readonly string[]): void {
    if (ids === this.ids) return;
    const previous = this.ids;
    this.ids = ids;
    if (ids.length === previous.length && ids.every((id, at) => id === previous[at])) return;
    this.set = new Set(ids);
    this.count++;
  }

  get selected(): ReadonlySet<string> {
    return this.set;
  }

  get generation(): number {
    return this.count;
  }
}
