// The desktop host's roads to a drawing: the native open (the host shows its
// chooser, converts or reads the file and calls the page back), and DWG
// files converted to DXF by the host's external converter.
import { t } from '../i18n';
import { dxfNameFor } from './dwgImport';
import { errorText, type FilePorts } from './filePorts';
import { applyDxf } from './openDrawing';

/** The name of the page function the host calls after a native open. */
export const OPEN_RESULT_CALLBACK = '__vantrel_open_result';

export interface HostFilePorts extends FilePorts {
  showConverterGuide(path?: string): void;
}

/** Whether a host error means that no DWG converter is installed. */
export function missingConverter(message: string): boolean {
  return message.includes('DWG_NO_CONVERTER') || message.includes('未找到 DWG 转换器');
}

/** The short reason for a failed conversion, by the error's text; first match wins. */
export function conversionReason(message: string): string {
  const text = message.toLowerCase();
  if (text.includes('unsupported') || text.includes('version')) {
    return t('此 DWG 版本暂不支持，请在其他 CAD 软件中另存为 R2000 格式后重试');
  }
  if (text.includes('not found') || text.includes('no such file')) return t('文件不存在或路径无效');
  if (text.includes('permission') || text.includes('access')) return t('文件权限不足，请检查文件是否被其他程序占用');
  return t('DWG 转换失败，文件可能损坏或格式不支持');
}

function text(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

/** The host's call after a native open: the temporary file's path, the document name and an error, each text or null. */
export async function handleOpenResult(ports: HostFilePorts, path: unknown, name: unknown, error: unknown): Promise<void> {
  const failure = text(error);
  if (failure !== null) {
    if (missingConverter(failure)) {
      ports.showConverterGuide();
      return;
    }
    ports.flash(t('═══ 打开失败 ═══'));
    ports.flash(t('文件: ') + (text(name) ?? '?'));
    ports.flash(t('错误: ') + failure);
    ports.flash(t('❌ 打开失败: ') + failure);
    return;
  }
  const tempPath = text(path);
  const documentName = text(name);
  if (tempPath === null || documentName === null) return;
  const host = ports.host;
  ports.flash(t`正在加载 ${documentName} …`);
  host.logDebug(`open_result: payload=${tempPath} name=${documentName}`);
  let content: unknown;
  try {
    content = await host.invoke('read_dxf_file', { path: tempPath });
  } catch (readError) {
    host.logDebug(`open_result: read failed ${errorText(readError)}`);
    ports.flash(t('读取打开内容失败: ') + errorText(readError));
    ports.flash(t('❌ 打开失败'));
    return;
  }
  host.logDebug(`open_result: content len=${typeof content === 'string' ? content.length : -1}, applyDxf start`);
  try {
    applyDxf(ports, typeof content === 'string' ? content : '', documentName);
    host.logDebug('open_result: applyDxf done');
  } catch (applyError) {
    host.logDebug(`open_result: applyDxf THREW ${errorText(applyError)}`);
    ports.flash(t('加载失败: ') + errorText(applyError));
    ports.flash(t('❌ 打开失败'));
  }
}

/** Converts a DWG file through the host and opens the DXF it gives. */
export async function openDwgPath(ports: HostFilePorts, path: string): Promise<void> {
  ports.flash(t`正在转换 DWG: ${path} ...`);
  let converted: unknown;
  try {
    converted = await ports.host.invoke('convert_dwg_to_dxf', { path });
  } catch (error) {
    const message = errorText(error);
    if (missingConverter(message)) {
      ports.showConverterGuide(path);
      return;
    }
    const reason = conversionReason(message);
    ports.flash(t('═══ DWG 转换失败 ═══'));
    ports.flash(t('错误: ') + reason);
    ports.flash(t('详情: ') + message);
    ports.flash('❌ ' + reason);
    return;
  }
  if (typeof converted !== 'string' || converted.trim() === '') {
    ports.flash(t('═══ DWG 转换失败 ═══'));
    ports.flash(t('转换器返回空内容，文件可能损坏或版本不支持'));
    ports.flash(t('建议: 在其他 CAD 软件中将图纸另存为 R2000 DXF 后重试'));
    ports.flash(t('❌ DWG 转换失败：文件损坏或版本不支持'));
    return;
  }
  applyDxf(ports, converted, dxfNameFor(path));
}
