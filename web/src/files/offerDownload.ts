// Offers a text to the browser as a file download.
import { downloadBlob } from './download';

export function offerDownload(page: Document, text: string, name: string, type: string): void {
  downloadBlob(name, type, text, page);
}
