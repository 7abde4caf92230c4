// The engine's own DWG import (the import dialog's road): the report of what
// came in, and the advice for what did not, chosen by the error's text.
import type { EngineResult } from '../bridge/types';
import { t } from '../i18n';
import { finiteNumber } from '../values/jsonValues';
import { errorText, type FilePorts } from './filePorts';
import { loadWarningLines } from './loadWarnings';
import { rezoomLater, showWholeDrawing } from './openDrawing';

/** A name with a final ".dwg" (any case) replaced by ".dxf": what a later save writes. */
export function dxfNameFor(name: string): string {
  return name.replace(/\.dwg$/i, '.dxf');
}

export interface DwgFailure {
  short: string;
  details: string[];
}

/** The short reason and the advice for a failed import; first match wins. */
export function classifyDwgFailure(message: string): DwgFailure {
  const text = message.toLowerCase();
  if (text.includes('unsupported version') || text.includes('unsupported dwg version')) {
    return {
      short: t('此 DWG 文件版本暂不支持'),
      details: [
        t('版本信息: ') + message,
        t('当前仅支持 AC1014 (R14) 与 AC1015 (R2000) 格式'),
        t('建议: 在其他 CAD 软件中另存为 R2000 格式后重试'),
      ],
    };
  }
  // The engine's reader takes one byte layout of its own; a sound DWG from
  // another program is refused by it too, so it is not called damaged.
  if (text.includes('invalid format') || text.includes('invalid file format') || text.includes('parse error')) {
    return {
      short: t('此 DWG 文件不是本读取器所用的布局'),
      details: [
        t('读取器信息: ') + message,
        t('建议: 在桌面程序中打开此文件，它会通过 DWG 转换器转换为 DXF 后打开'),
      ],
    };
  }
  if (text.includes('io error') || text.includes('compression')) {
    return {
      short: t('文件读取失败'),
      details: [
        t('可能原因:'),
        t('  • 文件经过压缩或加密'),
        t('  • 没有读取权限'),
        t('  • 路径含有特殊字符'),
      ],
    };
  }
  return {
    short: t('DWG 导入失败'),
    details: [t('导入失败: ') + message, t('建议: 检查文件是否完整，或在其他 CAD 软件中另存为 R2000 DXF')],
  };
}

/** The report lines of an import that succeeded. */
export function dwgImportReport(answer: EngineResult, name: string, merge: boolean, engineCount: number): string[] {
  const entities = finiteNumber(answer.entities_ok) ?? engineCount;
  const skipped = finiteNumber(answer.skipped) ?? 0;
  const version = typeof answer.version === 'string' && answer.version !== '' ? answer.version : '?';
  return [
    t('═══ DWG 导入报告 ═══'),
    t('文件: ') + name,
    t('版本: ') + version,
    t`实体: ${entities} 成功, ${skipped} 跳过`,
    `IMPORTDWG: ${name} version=${version} entities_ok=${entities} skipped=${skipped} merge=${merge}`,
    t`已导入 DWG ${name}（${entities} 实体` + (skipped !== 0 ? t`，跳过 ${skipped}` : '') + '）',
  ];
}

/**
 * Imports DWG bytes through the engine's reader: into a tab of its own, or
 * merged into the drawing on screen. A drawing with work in it is kept as its
 * document's snapshot first; only an untouched first drawing is replaced.
 */
export function importDwgBytes(ports: FilePorts, bytes: Uint8Array, name: string, merge: boolean): boolean {
  const { bridge, documents } = ports;
  const previous = merge ? null : documents.tabs.getActiveDocument();
  const untouched = previous !== null && previous.title.startsWith('Drawing') && !documents.isDirty(previous.id);
  const before = previous && !untouched ? documents.prepareSnapshot(previous.id) : null;
  bridge.invalidateDisplayCache();
  let answer: EngineResult;
  try {
    answer = bridge.loadDwgBytes(bytes, merge);
  } catch (error) {
    answer = { status: 'error', message: errorText(error) };
  }
  if (answer.status !== 'ok' && answer.status !== 'completed') {
    const message = typeof answer.message === 'string' && answer.message ? answer.message : t('未知错误');
    const { short, details } = classifyDwgFailure(message);
    for (const line of [t('═══ DWG 导入失败 ═══'), t('文件: ') + name, t('错误: ') + short, ...details, '❌ ' + short]) {
      ports.flash(line);
    }
    return false;
  }
  if (!merge) {
    const fileName = dxfNameFor(name);
    bridge.setFilename(fileName);
    if (previous && before) documents.keepSnapshot(previous.id, before);
    documents.mdiOpenIntoTab(fileName);
  }
  bridge.invalidateDisplayCache();
  showWholeDrawing(ports);
  for (const line of [...dwgImportReport(answer, name, merge, bridge.entityCount()), ...loadWarningLines(answer, name)]) {
    ports.flash(line);
  }
  rezoomLater(ports);
  return true;
}
