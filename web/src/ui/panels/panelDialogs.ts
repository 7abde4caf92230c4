// The browser's own question boxes as the side panels use them, so a page
// without them (or a test) can give its own.

export interface PanelDialogs {
  prompt(message: string, initial?: string): string | null;
  confirm(message: string): boolean;
  alert(message: string): void;
}

/** The dialogs of the window a document belongs to. */
export function windowDialogs(doc: Document): PanelDialogs {
  const view = doc.defaultView;
  return {
    prompt: (message, initial) => view?.prompt(message, initial) ?? null,
    confirm: (message) => view?.confirm(message) ?? false,
    alert: (message) => view?.alert(message),
  };
}
