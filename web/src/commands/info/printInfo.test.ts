// The information tables as printed: their layouts line by line in Chinese,
// and in English every text translated while glyphs, status letters and the
// document lines stay.
import { afterEach, describe, expect, it } from 'vitest';
import { setLocale } from '../../i18n';
import {
  capabilityLines,
  dwgImportMatrixLines,
  exchangeNote,
  explodeMatrixLines,
  gripPolicyLines,
  overLimitText,
  splineditMatrixLines,
  xrefBehaviourLines,
  xrefNestLines,
  xrefReloadNote,
} from './printInfo';

const CJK = /[\u4e00-\u9fff]/;
const DOCUMENT_LINE = /^文档: \.kernel-maturity\/[A-Z_]+\.md$/;

const TABLES: [string, () => string[]][] = [
  ['capability lines', capabilityLines],
  ['DWG import matrix', dwgImportMatrixLines],
  ['behaviour matrix', xrefBehaviourLines],
  ['nesting policy', xrefNestLines],
  ['EXPLODE matrix', explodeMatrixLines],
  ['grip policy', gripPolicyLines],
  ['SPLINEDIT matrix', splineditMatrixLines],
];

describe('the printed layouts', () => {
  it('the capability lines are eleven, framed by the title and the document', () => {
    const lines = capabilityLines();
    expect(lines).toHaveLength(11);
    expect(lines[0]).toBe('═══ Quillmar 能力与限制（H.3）═══');
    expect(lines[4]).toBe('DWG: AC1015 子集；请另存 R2000 DXF 以提高兼容。SAVE 默认 DXF AC1027。');
    expect(lines[10]).toBe('文档: .kernel-maturity/PRODUCT_LIMITATIONS.md');
  });

  it('the DWG import matrix: title, seven rows, an empty line and three closing lines', () => {
    const lines = dwgImportMatrixLines();
    expect(lines).toHaveLength(12);
    expect(lines[0]).toBe('═══ DWG 导入支持矩阵（诚实标注）═══');
    expect(lines[2]).toBe('🟡 实体类型: LINE/CIRCLE/ARC/TEXT/DIM 基础支持 [P]');
    expect(lines[5]).toBe('❌ 复杂实体: SPLINE/HATCH/3D 不支持 [X]');
    expect(lines[8]).toBe('');
    expect(lines[9]).toBe('说明: P=部分支持, X=不支持, D=完整支持');
    expect(lines[11]).toBe('Web 端需 WASM 接线（GAP.DWG.1 待实现）');
  });

  it('the behaviour matrix: two lines per operation, the reload note under RELOAD and after the rows', () => {
    const lines = xrefBehaviourLines();
    expect(lines).toHaveLength(2 + 9 * 2 + 4);
    expect(lines.slice(0, 4)).toEqual([
      '═══ XREF 行为矩阵（C.1 · 诚实标注）═══',
      '说明: D=可用, P=部分/受限, X=不做',
      '🟡 ATTACH [P]: 登记 name=path，状态 Loaded；嵌套参照不展开',
      '   └ 路径为逻辑字符串；不保证可读真实文件',
    ]);
    expect(lines[10]).toBe('🟡 RELOAD [P]: 按名或全部：state→Loaded；缺名失败');
    expect(lines[11]).toBe(`   └ ${xrefReloadNote()}`);
    expect(lines[18]).toBe('❌ REFEDIT [X]: 无在位编辑外部参照');
    expect(lines.slice(-4)).toEqual([
      '',
      '浏览器约束: RELOAD 仅将状态恢复为 Loaded，不会重新解析磁盘/网络上的 DXF/DWG；桌面端宿主重读另议。详见 XREFMATRIX。',
      '嵌套深度摘要: 允许 0..=16；超限 Error — 详询 XREFNEST / XREF_NEST_DEPTH_POLICY.md',
      '文档: .kernel-maturity/XREF_RELOAD_MATRIX.md',
    ]);
  });

  it('the nesting policy: limit, summary, the over-limit example for 17, three non-goals', () => {
    expect(xrefNestLines()).toEqual([
      '═══ XREF 嵌套深度策略（C.4） ═══',
      '上限: 16（允许 depth 0..=16；max-depth-16）',
      '策略: 内核允许 depth 0..=16；depth>16 固定 Error。浏览器产品路径不展开嵌套；OVERLAY 跳过子参照。',
      '超限示例: XREF 嵌套深度超限（当前 17，上限 16）— 见 XREFNEST / XREFMATRIX',
      '浏览器: 浏览器 ATTACH/RELOAD 不调用 load_nested；深度策略在内核嵌套加载路径生效。',
      '不做: 无上限的嵌套深度',
      '不做: REFEDIT',
      '不做: 借助外部 DWG 库完整读取嵌套参照',
      '文档: .kernel-maturity/XREF_NEST_DEPTH_POLICY.md',
    ]);
  });

  it('the EXPLODE matrix: two header lines, 10 × 4 row lines, three closing lines', () => {
    const lines = explodeMatrixLines();
    expect(lines).toHaveLength(2 + 40 + 3);
    expect(lines.slice(2, 6)).toEqual([
      '✅ INSERT 变换 T·R·S·T(-base) [D]',
      '   显示: 展开时应用组合矩阵',
      '   分解: 同矩阵写入子实体',
      '   证据: 块放置矩阵由显示展开与 EXPLODE 共用',
    ]);
    expect(lines[34]).toBe('🟡 XCLIP / clip_boundary [P]');
    expect(lines.slice(-3)).toEqual([
      '',
      '诚实: XCLIP/clip_boundary 仅作用于显示；EXPLODE 不 bake 裁剪，子实体保留完整定义范围。详见 EXPLODEMATRIX。',
      '文档: .kernel-maturity/EXPLODE_DISPLAY_MATRIX.md',
    ]);
  });

  it('the grip policy: the chosen policy, its echo, two rejected alternatives and the modes', () => {
    const lines = gripPolicyLines();
    expect(lines).toHaveLength(7);
    expect(lines[0]).toBe('═══ 多选夹点策略（D.4） ═══');
    expect(lines[1]).toBe('选定: hit-only — 多选时拖拽某个夹点 → 只修改该夹点所属实体；其余选中对象保持选中但不一起拉伸。');
    expect(lines[2]).toBe('回显: 多选夹点：仅编辑命中对象（其余保持选中）');
    expect(lines[3]).toBe('不做: 拒绝：多选时禁用夹点 — 不采用（影响改图效率）');
    expect(lines[5]).toBe('单实体：拖拽=Stretch；Ctrl+点击夹点循环 Move/Rotate/Scale/Mirror。');
  });

  it('the SPLINEDIT matrix: title, legend, eleven rows, the document', () => {
    const lines = splineditMatrixLines();
    expect(lines).toHaveLength(14);
    expect(lines[2]).toBe('✅ 选样条 / 移控制点 [D]: 点击选择 → 点选控制点 → 指定新位置');
    expect(lines[12]).toBe('❌ U/K/T/W/E [X]: Undo/Knot/Tangent/Weight/EditVertex — Error');
  });

  it.each([
    [17n, 'XREF 嵌套深度超限（当前 17，上限 16）— 见 XREFNEST / XREFMATRIX'],
    [123456789012345678901234567890n, 'XREF 嵌套深度超限（当前 123456789012345678901234567890，上限 16）— 见 XREFNEST / XREFMATRIX'],
  ])('the over-limit text for %s', (depth, text) => {
    expect(overLimitText(depth)).toBe(text);
  });
});

describe('in English', () => {
  afterEach(() => setLocale('zh-CN', false));

  it.each(TABLES)('the %s have no Chinese left but their document lines', (_name, lines) => {
    const chinese = lines();
    setLocale('en', false);
    const english = lines();
    expect(english).toHaveLength(chinese.length);
    english.forEach((line, i) => {
      const source = chinese[i] ?? '';
      if (DOCUMENT_LINE.test(source)) expect(line).toBe(source);
      else expect(line, source).not.toMatch(CJK);
      // Glyphs and status letters stay where they were.
      const marks = (text: string) => text.match(/^(✅|🟡|❌) |\[[DPX]\]/g) ?? [];
      expect(marks(line)).toEqual(marks(source));
    });
  });

  it.each(['OPEN', 'IMPORT', 'SAVE', 'SAVEAS', 'PLOT', 'PAGESETUP', 'EXPLODE'] as const)('the %s note', (kind) => {
    setLocale('en', false);
    expect(exchangeNote(kind)).not.toMatch(CJK);
  });

  it('a row reads glyph, English label, status and English detail', () => {
    setLocale('en', false);
    expect(dwgImportMatrixLines()[2]).toBe('🟡 Entity types: LINE/CIRCLE/ARC/TEXT/DIM basic support [P]');
    expect(splineditMatrixLines()[6]).toBe('✅ X eXit [D]: Ends the command');
  });
});

describe('what the texts say of the system', () => {
  it('name no outside product', () => {
    const everything = [...TABLES.flatMap(([, lines]) => lines()), ...(['OPEN', 'IMPORT', 'SAVE', 'SAVEAS', 'PLOT', 'PAGESETUP'] as const).map(exchangeNote)];
    expect(everything.filter((line) => /LibreDWG|\bODA\b|Teigha|AutoCAD/i.test(line))).toEqual([]);
  });

  it('the save notes say DXF AC1027, the plot notes no plot style tables', () => {
    expect(exchangeNote('SAVE')).toContain('AC1027');
    expect(exchangeNote('SAVEAS')).toContain('AC1027');
    expect(exchangeNote('PLOT')).toContain('CTB/STB');
    expect(exchangeNote('PAGESETUP')).toContain('CTB/STB');
  });
});
