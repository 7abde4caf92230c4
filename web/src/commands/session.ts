// The command-line modes the dispatcher keeps between lines: LISP mode, a
// ZOOM waiting for its option and a PURGE waiting for its confirmation.
export interface CommandSession {
  lispMode: boolean;
  zoomOptionPending: boolean;
  awaitingPurgeConfirm: boolean;
  /** The PURGE sub-command the confirmation applies to. */
  pendingPurgeSub: string;
}

export const newCommandSession = (): CommandSession => ({
  lispMode: false,
  zoomOptionPending: false,
  awaitingPurgeConfirm: false,
  pendingPurgeSub: '',
});
