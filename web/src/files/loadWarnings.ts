// What a load's answer warns of, as lines for the command line: above all a
// file that ended early, which opened only in part and would lose the rest
// if saved over the original.
import type { EngineResult } from '../bridge/types';
import { t } from '../i18n';

/** How the engine's warning for a file cut short begins, whatever detail follows. */
const ENDED_EARLY = 'File ended early';

/** One line per warning of the answer, naming the file `name`; none for a file read whole. */
export function loadWarningLines(answer: EngineResult, name: string): string[] {
  const warnings = Array.isArray(answer.warnings) ? answer.warnings.filter((w): w is string => typeof w === 'string') : [];
  return warnings.map((warning) =>
    warning.startsWith(ENDED_EARLY) ? t`⚠️ 文件 ${name} 提前结束（不完整），只打开了结束前的内容` : t('⚠️ 警告: ') + warning,
  );
}
