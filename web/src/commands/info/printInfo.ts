// The printed layouts of the information texts: each function answers the
// lines of one table, one command-line output entry per line, in the page's
// language. Glyphs, status letters and the document lines are never
// translated.
import { t, tr } from '../../i18n';
import { CAPABILITY_LINES } from './capabilityLines';
import { DWG_IMPORT_CLOSING, DWG_IMPORT_ROWS, DWG_IMPORT_TITLE } from './dwgImportMatrix';
import { EXCHANGE_NOTES, XREF_RELOAD_NOTE, type ExchangeNoteKind } from './exchangeNotes';
import { EXPLODE_DOCUMENT, EXPLODE_LEGEND, EXPLODE_ROWS, EXPLODE_TITLE } from './explodeMatrix';
import { GRIP_POLICY } from './gripPolicy';
import { SPLINEDIT_DOCUMENT, SPLINEDIT_LEGEND, SPLINEDIT_ROWS, SPLINEDIT_TITLE } from './splineditMatrix';
import { STATUS_GLYPH, type Status } from './statusGlyphs';
import { XREF_BEHAVIOUR_DEPTH_SUMMARY, XREF_BEHAVIOUR_DOCUMENT, XREF_BEHAVIOUR_LEGEND, XREF_BEHAVIOUR_ROWS, XREF_BEHAVIOUR_TITLE } from './xrefBehaviourMatrix';
import { XREF_NEST_POLICY } from './xrefNestPolicy';

/** A row's first part: glyph, blank, label and the status letter in brackets. */
const headOf = (status: Status, label: string): string => `${STATUS_GLYPH[status]} ${tr(label)} [${status}]`;

export function capabilityLines(): string[] {
  // The last line names a document and stays as written.
  return CAPABILITY_LINES.map((line, i) => (i === CAPABILITY_LINES.length - 1 ? line : tr(line)));
}

export function exchangeNote(kind: ExchangeNoteKind): string {
  return tr(EXCHANGE_NOTES[kind]);
}

export function xrefReloadNote(): string {
  return tr(XREF_RELOAD_NOTE);
}

export function dwgImportMatrixLines(): string[] {
  const [legend = '', reader = '', web = ''] = DWG_IMPORT_CLOSING;
  return [
    tr(DWG_IMPORT_TITLE),
    ...DWG_IMPORT_ROWS.map((row) => `${STATUS_GLYPH[row.status]} ${tr(row.category)}: ${tr(row.detail)} [${row.status}]`),
    '',
    tr(legend),
    tr(reader),
    tr(web),
  ];
}

export function xrefBehaviourLines(): string[] {
  return [
    tr(XREF_BEHAVIOUR_TITLE),
    tr(XREF_BEHAVIOUR_LEGEND),
    ...XREF_BEHAVIOUR_ROWS.flatMap((row) => [
      `${headOf(row.status, row.op)}: ${tr(row.behaviour)}`,
      `   └ ${tr(row.browserNote ?? XREF_RELOAD_NOTE)}`,
    ]),
    '',
    tr(XREF_RELOAD_NOTE),
    tr(XREF_BEHAVIOUR_DEPTH_SUMMARY),
    XREF_BEHAVIOUR_DOCUMENT,
  ];
}

/** The text for a nesting depth above the limit (the policy's 16). */
export function overLimitText(depth: number | bigint): string {
  return t`XREF 嵌套深度超限（当前 ${depth}，上限 16）— 见 XREFNEST / XREFMATRIX`;
}

export function xrefNestLines(): string[] {
  const policy = XREF_NEST_POLICY;
  return [
    `═══ ${tr(policy.title)} ═══`,
    tr(policy.limitLine),
    tr('策略: ') + tr(policy.summary),
    tr('超限示例: ') + overLimitText(policy.firstOverLimit),
    tr('浏览器: ') + tr(policy.browserNote),
    ...policy.nonGoals.map((goal) => tr('不做: ') + tr(goal)),
    policy.document,
  ];
}

export function explodeMatrixLines(): string[] {
  return [
    tr(EXPLODE_TITLE),
    tr(EXPLODE_LEGEND),
    ...EXPLODE_ROWS.flatMap((row) => [
      headOf(row.status, row.topic),
      tr('   显示: ') + tr(row.display),
      tr('   分解: ') + tr(row.explode),
      tr('   证据: ') + tr(row.reference),
    ]),
    '',
    exchangeNote('EXPLODE'),
    EXPLODE_DOCUMENT,
  ];
}

export function gripPolicyLines(): string[] {
  const policy = GRIP_POLICY;
  return [
    `═══ ${tr(policy.title)} ═══`,
    tr('选定: ') + `${policy.id} — ` + tr(policy.summary),
    tr('回显: ') + tr(policy.onHit),
    ...policy.rejected.map((text) => tr('不做: ') + tr(text)),
    tr(policy.modesHint),
    policy.document,
  ];
}

export function splineditMatrixLines(): string[] {
  return [
    tr(SPLINEDIT_TITLE),
    tr(SPLINEDIT_LEGEND),
    ...SPLINEDIT_ROWS.map((row) => `${headOf(row.status, row.option)}: ${tr(row.detail)}`),
    SPLINEDIT_DOCUMENT,
  ];
}

/** Prints the note that goes before a file, plot, page-setup or explode command. */
export function printExchangeNote(kind: ExchangeNoteKind, output: { flash(text: string): void }): void {
  output.flash(exchangeNote(kind));
}
