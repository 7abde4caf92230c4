// The controller's answers to the external-reference panel: XCLIP on the
// reference's block reference, every other action through `xref_command`,
// and `syncXrefsUi`, which lists the references again.
import type { EngineBridge } from '../bridge/engineBridge';
import type { EngineResult, Xref } from '../bridge/types';
import { engineText, t } from '../i18n';
import type { XrefEntry, XrefOperation } from '../ui/panels/xrefEntries';

export interface XrefPanelPort {
  updateXrefs(xrefs: XrefEntry[]): void;
}

export interface XrefHost {
  bridge: Pick<EngineBridge, 'getEntitiesByType' | 'entityJson' | 'selectByIds' | 'beginCommand' | 'xrefCommand' | 'listXrefs'>;
  xrefPanel: XrefPanelPort | null;
  flash(text: string): void;
  render(): void;
  /** Shows a command's result on the command line. */
  showResult(result: EngineResult): void;
  /** Shows the engine's selection (overlay, grips, panels). */
  showSelection(): void;
}

/** Lists the references in the panel (none when the list cannot be had). */
export function syncXrefsUi(host: XrefHost): void {
  let xrefs: Xref[];
  try {
    xrefs = host.bridge.listXrefs();
  } catch {
    xrefs = [];
  }
  host.xrefPanel?.updateXrefs(xrefs);
}

/** The block reference that shows the named reference, if any. */
function referenceOf(host: XrefHost, name: string): string | null {
  for (const id of host.bridge.getEntitiesByType('INSERT')) {
    if (typeof id !== 'string') continue;
    const json = host.bridge.entityJson(id);
    if (json && (json.xref_name === name || json.block_name === name)) return id;
  }
  return null;
}

function clip(host: XrefHost, name: string): void {
  const id = referenceOf(host, name);
  if (id === null) {
    host.flash(t`XCLIP: 未找到外部参照 ${`"${name}"`}`);
    return;
  }
  host.bridge.selectByIds([id]);
  host.showSelection();
  const result = host.bridge.beginCommand('XCLIP NEW');
  if (result.status === 'error') host.flash(engineText(result.message ?? '') || t('XCLIP 启动失败'));
  else host.showResult(result);
}

/** An action reported by the panel. */
export function answerXrefAction(host: XrefHost, operation: XrefOperation, name: string, path?: string): void {
  if (operation === 'XCLIP_NEW') {
    clip(host, name);
  } else {
    const op = operation.toLowerCase();
    const args = operation === 'ATTACH' || operation === 'OVERLAY' ? { name, path: path ?? '' } : { name };
    const result = host.bridge.xrefCommand(op, JSON.stringify(args));
    if (result.status === 'error') host.flash(`XREF ${operation}` + t(' 失败: ') + engineText(result.message ?? ''));
    else if (result.message) host.flash(engineText(result.message));
    else host.flash(`XREF ${operation}` + t(' 完成') + (operation === 'OVERLAY' ? t('（overlay，不加载嵌套）') : ''));
  }
  syncXrefsUi(host);
  host.render();
}
