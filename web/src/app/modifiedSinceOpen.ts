// Whether the drawing changed since it was opened, started or last saved. The
// engine's modified flag is set by every change of the entity store, loading
// a file included, and is never cleared, so on its own it would show a freshly
// opened or just saved drawing as modified. A change counts only when the
// data version has also risen past the version recorded at that moment.
export class ModifiedSinceOpen {
  private openedAt = 0;

  /** Records the data version of the drawing just opened (or just created). */
  markOpened(dataVersion: number): void {
    this.openedAt = dataVersion;
  }

  /** Records the data version of the drawing just saved: unchanged until the next change. */
  markSaved(dataVersion: number): void {
    this.markOpened(dataVersion);
  }

  isModified(engineSaysModified: boolean, dataVersion: number): boolean {
    return engineSaysModified && dataVersion > this.openedAt;
  }
}
