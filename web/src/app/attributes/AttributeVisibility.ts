// Whether attributes are shown (ATTVISIBLE); on at start.
export class AttributeVisibility {
  private visible = true;

  isVisible(): boolean {
    return this.visible;
  }

  set(visible: boolean): void {
    this.visible = visible;
  }

  /** Answers the new state. */
  toggle(): boolean {
    this.visible = !this.visible;
    return this.visible;
  }
}
