// LAYOUT: the layout tabs from the command line — add, delete, switch to and
// list layouts. Layout names keep the case they were typed in: the engine
// matches them exactly.
import { t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { CommandWords } from '../commandWords';
import type { HandlerArea } from '../dispatcher';

function layout({ upper, typed }: CommandWords, context: CommandContext): void {
  const tabs = context.parts.layoutTabs();
  if (!tabs) {
    context.flash(t('LAYOUT: Layout 管理器未初始化'));
    return;
  }
  const sub = upper[1];
  const name = typed[2];
  switch (sub) {
    case undefined:
      context.flash('LAYOUT [New/Delete/Set/List]');
      return;
    case 'NEW':
      context.flash(t('已创建布局: ') + tabs.addLayout(name));
      return;
    case 'DELETE':
    case 'DEL':
      if (name === undefined) context.flash(t('用法: LAYOUT DELETE <布局名>'));
      else context.flash(t(tabs.removeLayout(name) ? '已删除布局: ' : '无法删除布局: ') + name);
      return;
    case 'SET':
      if (name === undefined) context.flash(t('用法: LAYOUT SET <布局名>'));
      else context.flash(t(tabs.activateLayout(name) ? '已切换到布局: ' : '无法切换到布局: ') + name);
      return;
    case 'LIST':
      context.flash(t('布局: ') + tabs.getLayouts().map((tab) => tab.name + (tab.isActive ? ' *' : '')).join(', '));
      return;
    default:
      context.flash(t('未知子命令: ') + sub);
  }
}

export const layoutCommands: HandlerArea<CommandContext> = {
  name: 'layouts',
  rows: [{ words: ['LAYOUT'], run: layout }],
};
