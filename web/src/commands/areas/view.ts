// The view commands: ZOOM with its options, PAN, REGEN, the visual styles and
// the notes of the view features this page does not offer.
import type { EngineResult } from '../../bridge/types';
import { engineText, t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { CommandWords } from '../commandWords';
import type { HandlerArea } from '../dispatcher';

export const ZOOM_PROMPT = 'ZOOM: 指定窗口角点或输入选项 [全部(A)/中心(C)/范围(E)/上一个(P)/比例(S)/窗口(W)] <实时>:';

const numberOr = (text: string | undefined, fallback: number): number => {
  if (text === undefined) return fallback;
  const n = Number(text);
  return text.trim() !== '' && Number.isFinite(n) ? n : fallback;
};

/** One ZOOM option; answers false when the option is not known (nothing changed). */
export function zoomOption(option: string, upper: readonly string[], context: CommandContext): boolean {
  const { bridge } = context;
  switch (option) {
    case 'E':
    case 'EXTENTS':
    case 'A':
    case 'ALL': {
      // A drawing reaching beyond what a view can show is fitted cut to that reach: the user is told.
      const answer = bridge.zoomExtents();
      if (answer.clamped === true && typeof answer.message === 'string') context.flash(answer.message);
      return true;
    }
    // About the canvas's top-left corner, as the command has always zoomed.
    case 'IN':
      bridge.zoomAt(1.25, 0, 0);
      return true;
    case 'OUT':
      bridge.zoomAt(0.8, 0, 0);
      return true;
    case 'P':
    case 'PREVIOUS':
      if (bridge.zoomPrevious().status !== 'ok') context.flash(t('没有上一个视图'));
      return true;
    case 'W':
    case 'WINDOW':
      context.pointer.zoomWindowPending = true;
      context.flash(t('拖拽框选缩放窗口…'));
      return true;
    case 'C':
    case 'CENTER': {
      const height = numberOr(upper[4], Number.NaN);
      bridge.zoomCenter(numberOr(upper[2], 0), numberOr(upper[3], 0), Number.isNaN(height) ? undefined : height);
      return true;
    }
    case 'S':
    case 'SCALE':
      bridge.zoomScale(numberOr(upper[2], 1), upper[3] !== 'XP');
      return true;
    default:
      return false;
  }
}

function zoom({ upper }: CommandWords, context: CommandContext): void {
  const option = upper[1];
  if (option === undefined) {
    context.session.zoomOptionPending = true;
    context.flash(t(ZOOM_PROMPT));
    return;
  }
  if (!zoomOption(option, upper, context)) {
    context.flash(t`未知 ZOOM 选项: ${option}。可用: E/W/P/C/S/IN/OUT`);
    return;
  }
  context.showViewScale();
  context.parts.syncViewportOverlays();
  context.render();
}

/** Whether the active viewport of the paper layout shown is locked. */
function activeViewportLocked(context: CommandContext): boolean {
  const layout = context.parts.layoutTabs()?.getActiveLayout();
  const viewport = context.parts.viewports()?.getActiveViewport();
  return !!layout && !layout.isModel && viewport?.layoutId === layout.name && viewport.locked;
}

function pan(context: CommandContext): void {
  if (activeViewportLocked(context)) {
    context.flash(t('视口已锁定，无法平移。使用 MVIEW LOCK 解锁。'));
    return;
  }
  context.pointer.panTool = true;
  context.setCursor('grab');
  context.flash(t('拖动画面平移。触控板可双指滑动。按 Esc 结束。'));
}

const flashMessageOr = (result: EngineResult, fallback: string, context: CommandContext): void =>
  context.flash(typeof result.message === 'string' && result.message !== '' ? engineText(result.message) : t(fallback));

export const viewCommands: HandlerArea<CommandContext> = {
  name: 'view',
  rows: [
    { words: ['ZOOM'], run: zoom },
    // The View menu shows these beside its zoom items, so they are typed too.
    { words: ['ZE', 'ZW'], run: (words, context) => zoom({ ...words, upper: ['ZOOM', words.word.slice(1), ...words.upper.slice(1)] }, context) },
    { words: ['PAN'], run: (_words, context) => pan(context) },
    {
      words: ['REGEN'],
      run: (_words, context) => {
        context.bridge.regenDimensions();
        context.render();
      },
    },
    // The page draws from the engine on every frame; REDRAW asks for one now.
    { words: ['REDRAW'], run: (_words, context) => context.render() },
    { words: ['UNDO'], run: (_words, context) => flashMessageOr(context.bridge.undo(), '撤销', context) },
    { words: ['REDO'], run: (_words, context) => flashMessageOr(context.bridge.redo(), '重做', context) },
    {
      words: ['WIREFRAME', 'SHADED', 'HIDDEN', '2D'],
      run: ({ word }, context) => {
        context.bridge.setVisualStyle(word.toLowerCase());
        context.flash(t('视觉样式: ') + word);
      },
    },
    { words: ['VIEW'], run: (_words, context) => context.flash(t('VIEW: 命名视图功能暂未实现。可用 ZOOM/PAN 调整视图。')) },
    {
      words: ['3DORBIT'],
      run: (_words, context) =>
        context.flash(t('3DORBIT: 画布是二维正交投影，没有三维相机和实体视图；引擎保存轨道状态，但页面不提供。')),
    },
  ],
};
