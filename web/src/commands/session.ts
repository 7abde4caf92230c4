// The command-line modes the dispatcher keeps between lines: LISP mode, a
// ZOOM waiting for its option and a PURGE waiting for its confirmation; and
// what the client commands remember: the page's own clipboard and the layers
// the last LAYISO hid.
export interface CommandSession {
  lispMode: boolean;
  zoomOptionPending: boolean;
  awaitingPurgeConfirm: boolean;
  /** The PURGE sub-command the confirmation applies to. */
  pendingPurgeSub: string;
  /** The interchange text of the last copy or cut; empty when nothing was copied. */
  clipboardJson: string;
  /** The names of the layers the last LAYISO hid. */
  layisoHidden: string[];
}

export const newCommandSession = (): CommandSession => ({
  lispMode: false,
  zoomOptionPending: false,
  awaitingPurgeConfirm: false,
  pendingPurgeSub: '',
  clipboardJson: '',
  layisoHidden: [],
});
