// Saving the drawing as DXF: written by the host to the drawing's own path,
// or to a path the user chooses, or offered as a download in a browser. The
// document counts as saved only once the text was written (or offered).
import { t } from '../i18n';
import { errorText, type FilePorts } from './filePorts';
import { offerDownload } from './offerDownload';

export const SAVE_FORMAT = 'DXF R2013 (AC1027)';
export const DEFAULT_DOWNLOAD_NAME = 'untitled.dxf';

/** Whether a file name is a full path the host can write to ("Drawing1" and bare browser names are not). */
export function isAbsolutePath(name: string): boolean {
  return name.startsWith('/') || /^[A-Za-z]:[\\/]/.test(name) || name.startsWith('\\\\');
}

export async function saveFile(ports: FilePorts, saveAs: boolean): Promise<void> {
  const { bridge, documents, host } = ports;
  const docId = documents.activeDocumentId();
  const version = bridge.dataVersion();
  let text: string;
  try {
    text = bridge.saveDxfToString();
  } catch (error) {
    ports.flash(t('保存失败: ') + errorText(error));
    return;
  }
  const name = bridge.filename() || DEFAULT_DOWNLOAD_NAME;
  const saved = () => {
    if (docId !== null) documents.documentSaved(docId, version);
  };
  const note = '（' + SAVE_FORMAT + '）';

  if (!host.isDesktopHost) {
    offerDownload(ports.page, text, name, 'application/dxf');
    saved();
    ports.flash(t('已下载 ') + name + note);
    return;
  }
  try {
    let path: string | null = name;
    if (saveAs || !isAbsolutePath(name)) {
      path = await host.saveFileDialog();
      if (path === null) return;
    }
    await host.invoke('write_dxf_file', { path, content: text });
    // The drawing now lives at the chosen path, unless the user has meanwhile switched away from it.
    if (path !== name && documents.activeDocumentId() === docId) bridge.setFilename(path);
    saved();
    ports.flash(t('已保存 ') + path + note);
  } catch (error) {
    ports.flash(t('保存失败: ') + errorText(error));
  }
}
