// Keeps unsaved drawings from being lost by leaving the page: the browser's
// leave-page question on a reload, a navigation or closing the page, and the
// page's answer when the desktop host is asked to quit.

/**
 * The page function the desktop host calls before it quits: it answers true
 * when the program may end, false when the user chose to keep the drawings.
 */
export const CONFIRM_QUIT_CALLBACK = '__vantrel_confirm_quit';

/** What the guards need of the open documents. */
export interface UnsavedWork {
  /** Whether any open document has changes that leaving would drop. */
  hasUnsavedChanges(): boolean;
  /** Asks about every document with unsaved changes; true when none is to be kept. */
  mayDiscardAll(): boolean;
}

/**
 * The page's beforeunload listener. Browsers show their own text in the
 * question, whatever the page sets; returnValue is set as well because some
 * still ask only when it is.
 */
export function leavePageQuestion(work: UnsavedWork): (event: Event) => void {
  return (event) => {
    if (!work.hasUnsavedChanges()) return;
    event.preventDefault();
    (event as BeforeUnloadEvent).returnValue = true;
  };
}

/**
 * Installs the quit answer on the page's global object; answers its removal.
 * Without it a quit request finds no answer and the host quits at once, as it
 * does before the page has started.
 */
export function installQuitAnswer(globals: Record<string, unknown>, work: UnsavedWork): () => void {
  const answerQuit = () => work.mayDiscardAll();
  globals[CONFIRM_QUIT_CALLBACK] = answerQuit;
  return () => {
    if (globals[CONFIRM_QUIT_CALLBACK] === answerQuit) delete globals[CONFIRM_QUIT_CALLBACK];
  };
}
