// What the file flows use of the page: the engine bridge, the open documents,
// the host, and the controller's printing, redraw and view services.
import type { DocumentSession } from '../app/documentSession';
import type { EngineBridge } from '../bridge/engineBridge';
import type { HostBridge } from '../host/HostBridge';

export type FileEngine = Pick<
  EngineBridge,
  | 'loadDxf'
  | 'dxfTextEncoding'
  | 'loadDwgBytes'
  | 'saveDxfToString'
  | 'filename'
  | 'setFilename'
  | 'invalidateDisplayCache'
  | 'zoomExtents'
  | 'view'
  | 'entityCount'
  | 'displayCount'
  | 'dataVersion'
>;

export interface FilePorts {
  readonly bridge: FileEngine;
  readonly documents: DocumentSession;
  readonly host: HostBridge;
  /** The page's document, for the hidden input, downloads and dialogs. */
  readonly page: Document;
  /** Prints a text on the command line and requests a redraw. */
  flash(text: string): void;
  render(): void;
  /**
   * Brings the renderer's buffer to the canvas's size on the page when that
   * changed: a buffer set even to its own size is emptied, and a large
   * drawing then costs a whole frame to draw again.
   */
  resizeRenderer(): void;
  syncLayersUi(): void;
  setTimer(callback: () => void, ms: number): void;
  /** Runs a command line through the dispatcher. */
  execute(line: string): void;
}

/** An error's message, or its text form. */
export function errorText(error: unknown): string {
  if (error instanceof Error) return error.message;
  return String(error);
}
