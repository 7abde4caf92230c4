// The attribute commands on the page's own blocks and inserts: the define and
// edit dialogs, synchronisation with the block definitions, and visibility.
import { syncAttributes } from '../../app/attributes/attributeActions';
import { t } from '../../i18n';
import type { CommandContext } from '../commandContext';
import type { HandlerArea } from '../dispatcher';

const OFF_WORDS = ['0', 'OFF'];
const ON_WORDS = ['1', 'ON'];

export const attributeCommands: HandlerArea<CommandContext> = {
  name: 'attributes',
  rows: [
    {
      words: ['ATTDEF'],
      run: (_words, context) => {
        context.dialogs.attributeDefine();
        context.flash(t('ATTDEF: 属性定义对话框已打开'));
      },
    },
    {
      words: ['ATTEDIT'],
      run: (_words, context) => {
        context.dialogs.attributeEdit();
        context.flash(t('ATTEDIT: 属性编辑对话框已打开'));
      },
    },
    {
      words: ['ATTSYNC'],
      run: ({ typed }, context) => {
        const { blocks, inserts } = context.attributes;
        const counts = syncAttributes(blocks, inserts, typed[1]);
        context.flash(t`ATTSYNC: 已同步 ${counts.synced} 个块参照，新增 ${counts.added} 个属性，移除 ${counts.removed} 个属性`);
      },
    },
    {
      words: ['ATTVISIBLE'],
      run: ({ upper }, context) => {
        const flag = context.attributes.visibility;
        const word = upper[1] ?? '';
        if (OFF_WORDS.includes(word)) {
          flag.set(false);
          context.flash(t('ATTVISIBLE: 属性已隐藏'));
        } else if (ON_WORDS.includes(word)) {
          flag.set(true);
          context.flash(t('ATTVISIBLE: 属性已显示'));
        } else {
          context.flash(t('ATTVISIBLE: 已切换为 ') + t(flag.toggle() ? '显示' : '隐藏'));
        }
      },
    },
  ],
};
