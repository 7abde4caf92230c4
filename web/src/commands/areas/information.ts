// The commands that print an information table: what the product can do, DWG
// import, external-reference behaviour and nesting, EXPLODE against the
// display, the multi-grip policy and the SPLINEDIT options.
import type { CommandContext } from '../commandContext';
import type { HandlerArea, HandlerRow } from '../dispatcher';
import {
  capabilityLines,
  dwgImportMatrixLines,
  explodeMatrixLines,
  gripPolicyLines,
  splineditMatrixLines,
  xrefBehaviourLines,
  xrefNestLines,
} from '../info/printInfo';

const table = (words: string[], lines: () => string[]): HandlerRow<CommandContext> => ({
  words,
  run: (_words, context) => context.printLines(lines()),
});

export const informationCommands: HandlerArea<CommandContext> = {
  name: 'information',
  rows: [
    table(['LIMITATIONS', 'LIMITSINFO', 'PRODUCTLIMITS'], capabilityLines),
    table(['DWGIMPORT'], dwgImportMatrixLines),
    table(['XREFMATRIX', 'XREFINFO'], xrefBehaviourLines),
    table(['XREFNEST', 'XREFDEPTH', 'XREFNESTINFO'], xrefNestLines),
    table(['EXPLODEMATRIX', 'EXPLODEINFO'], explodeMatrixLines),
    table(['GRIPINFO', 'GRIPPOLICY', 'GRIPMATRIX'], gripPolicyLines),
    table(['SPLINEDITMATRIX', 'SPEMATRIX', 'SPLINEDITINFO'], splineditMatrixLines),
  ],
};
