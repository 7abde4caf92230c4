// The commands that act on the session rather than the drawing: Enter and the
// language as pseudo-commands, CANCEL, LISP mode, help and notes, select all,
// the DWG import event, and PURGE with its confirmation.
import { t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';
import { engineFallThrough, messageOf } from './engineCommands';

export const HELP_LINE =
  '命令: LINE CIRCLE ARC RECTANGLE POLYLINE | MOVE COPY ROTATE SCALE MIRROR OFFSET | ERASE TRIM EXTEND FILLET | UNDO REDO | ZOOM E/P/W | OPEN SAVE | F3 捕捉 F7 栅格 F8 正交 F10 极轴 F11 追踪 F12 动态输入 | QSELECT | GRIPINFO | EXPLODEMATRIX | XREFMATRIX | XREFNEST | SPLINEDITMATRIX | LIMITATIONS';
export const ABOUT_LINE = 'Quillmar — C++ 绘图引擎内核（WebAssembly）与 Canvas2D 前端';
export const LISP_PROMPT = 'LISP> ';
const IDLE_PROMPT = '命令: ';

function lisp(context: CommandContext): void {
  const { session } = context;
  session.lispMode = !session.lispMode;
  if (session.lispMode) {
    context.setPrompt(LISP_PROMPT);
    context.flash(t('LISP 模式已开启：算术与自定义函数可用，(line) (circle) (point) (arc) 写入图形。输入 LISP 退出。'));
  } else {
    context.setPrompt(t(IDLE_PROMPT));
    context.flash(t('退出 LISP 模式'));
  }
}

function selectAll(context: CommandContext): void {
  const { bridge } = context;
  const box = bridge.extents();
  if (!box) return;
  const ids = bridge.selectWindow(box.minX, box.minY, box.maxX, box.maxY, 'crossing') ?? [];
  context.syncSelectionUi();
  context.flash(t`全选 ${ids.length} 个对象`);
}

/** PURGE: names what would go and waits for Y. */
function purge({ upper }: { upper: string[] }, context: CommandContext): void {
  const sub = upper[1] ?? 'ALL';
  const target = sub === 'ALL' ? t('所有未使用项（图层/线型/块定义）') : t('未使用的 ') + sub;
  context.flash(t('⚠️ 即将清理: ') + target);
  context.flash(t('输入 Y 确认，或按 ESC 取消'));
  context.session.pendingPurgeSub = sub;
  context.session.awaitingPurgeConfirm = true;
}

/** The line after PURGE: Y or YES purges, anything else cancels. */
export function answerPurge(confirmed: boolean, context: CommandContext): void {
  const { session, bridge } = context;
  session.awaitingPurgeConfirm = false;
  const sub = session.pendingPurgeSub;
  session.pendingPurgeSub = '';
  if (!confirmed) {
    context.flash(t('❌ 已取消清理操作'));
    return;
  }
  const begun = bridge.beginCommand('PURGE');
  const result = begun.status === 'error' ? begun : bridge.enterText(sub);
  context.flash(messageOf(result) ?? t('PURGE: 命令未就绪'));
  // Purged layers leave the layer display.
  context.parts.syncLayersUi();
  context.render();
}

export const sessionCommands: HandlerArea<CommandContext> = {
  name: 'session',
  rows: [
    { words: ['__ENTER__'], run: (_words, context) => context.handleEnter() },
    {
      words: ['__LANG_ZH__', '__LANG_EN__'],
      run: ({ word }, context) => {
        const wanted = word === '__LANG_ZH__' ? 'zh-CN' : 'en';
        if (context.locale() !== wanted) context.setLocale(wanted);
      },
    },
    { words: ['CANCEL'], run: (_words, context) => context.cancelActive() },
    { words: ['LISP'], run: (_words, context) => lisp(context) },
    { words: ['HELP'], run: (_words, context) => context.flash(t(HELP_LINE)) },
    // The page has no place for a quick-select panel, so it is never there.
    { words: ['QSELECT'], run: (_words, context) => context.flash(t('QSELECT: 面板未初始化')) },
    { words: ['ABOUT'], run: (_words, context) => context.flash(t(ABOUT_LINE)) },
    { words: ['SELECT_ALL'], run: (_words, context) => selectAll(context) },
    { words: ['IMPORTDWG'], run: (_words, context) => context.dispatchWindowEvent('vantrel:importdwg') },
    { words: ['CLOSE'], run: ({ word }, context) => context.flash(word + t('：桌面版暂未实现')) },
    {
      words: ['EXIT', 'QUIT'],
      run: (_words, context) => {
        context.flash(t('EXIT: Web 端请关闭浏览器标签；桌面版请用窗口关闭'));
        context.flash('EXIT');
      },
    },
    { words: ['DWGCONVERTER', 'DWGSETUP'], run: (_words, context) => context.files.checkConverter() },
    { words: ['PURGE'], run: purge },
  ],
};
