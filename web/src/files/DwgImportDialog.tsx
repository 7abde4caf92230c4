// The DWG import dialog: a DWG file read by the engine's own reader, into a
// new document or merged into the one on screen, with a plain table of what
// the reader supports. Opened by the window event "vantrel:importdwg".
import { useRef, useState, type CSSProperties } from 'react';
import { tr } from '../i18n';
import './files.css';

export const DWG_VERSION_ROWS: readonly { version: string; status: string; supported: boolean }[] = [
  { version: 'AC1015 (R2000)', status: '✓ 子集支持', supported: true },
  { version: 'AC1018+ (R2004+)', status: '✗ 暂不支持', supported: false },
];

export const DWG_ENTITY_ROWS: readonly { type: string; importCell: string; editCell: string }[] = [
  { type: 'LINE', importCell: '✓', editCell: '✓' },
  { type: 'CIRCLE', importCell: '✓', editCell: '✓' },
  { type: 'ARC', importCell: '✓', editCell: '✓' },
  { type: 'LWPOLYLINE', importCell: '✓', editCell: '部分' },
  { type: 'TEXT', importCell: '✓', editCell: '✓' },
  { type: 'INSERT/块参照', importCell: '部分', editCell: '部分' },
  { type: 'DIM', importCell: '部分', editCell: '部分' },
  { type: '其他 (SPLINE/HATCH/3D...)', importCell: '✗', editCell: '—' },
];

const GREEN = '#2e7d32';
const ORANGE = '#f57c00';
const GREY = '#999';

export function cellColour(cell: string): string {
  if (cell === '✓') return GREEN;
  if (cell === '部分') return ORANGE;
  return GREY;
}

const content: CSSProperties = { maxWidth: 480 };
const matrixBox: CSSProperties = { border: '1px solid var(--border-soft)', padding: 8, margin: '8px 0', fontSize: 12 };
const table: CSSProperties = { width: '100%', borderCollapse: 'collapse', margin: '4px 0' };

export interface DwgImportDialogProps {
  open: boolean;
  onClose(): void;
  onImport(bytes: Uint8Array, name: string, merge: boolean): void;
}

export function DwgImportDialog({ open, onClose, onImport }: DwgImportDialogProps) {
  const [file, setFile] = useState<File | null>(null);
  const [mode, setMode] = useState<'new' | 'merge'>('new');
  const input = useRef<HTMLInputElement>(null);
  if (!open) return null;

  const close = () => {
    setFile(null);
    onClose();
  };
  const importChosen = async () => {
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const merge = mode === 'merge';
    close();
    onImport(bytes, file.name, merge);
  };

  return (
    <div className="modal-overlay" data-testid="dwg-import-dialog" onClick={close}>
      <div className="modal-content" style={content} onClick={(event) => event.stopPropagation()}>
        <div className="modal-header">
          <h3>{tr('导入 DWG 文件')}</h3>
          <button type="button" className="modal-close" onClick={close}>
            ×
          </button>
        </div>
        <div className="modal-body">
          <label className="modal-label">{tr('选择文件')}</label>
          <div className="modal-row">
            <input type="text" readOnly value={file?.name ?? ''} placeholder={tr('未选择文件')} />
            <button type="button" onClick={() => input.current?.click()}>
              {tr('浏览...')}
            </button>
            <input
              ref={input}
              type="file"
              accept=".dwg"
              style={{ display: 'none' }}
              onChange={(event) => {
                setFile(event.target.files?.[0] ?? null);
                event.target.value = '';
              }}
            />
          </div>
          <label className="modal-label">{tr('导入模式')}</label>
          <label className="modal-row">
            <input type="radio" name="importMode" value="new" checked={mode === 'new'} onChange={() => setMode('new')} />
            {tr('新建文档（在新标签中打开）')}
          </label>
          <label className="modal-row">
            <input type="radio" name="importMode" value="merge" checked={mode === 'merge'} onChange={() => setMode('merge')} />
            {tr('合并到当前文档')}
          </label>
          <div data-testid="dwg-import-honesty-matrix" style={matrixBox}>
            <strong>{tr('支持矩阵（诚实版本 · C.2）')}</strong>
            <p>{tr('DWG 导入并非全版本支持；需要完整保真时，请在其他 CAD 软件中另存为 R2000 DXF。详见 LIMITATIONS 与 DWGIMPORT 命令。')}</p>
            <table style={table}>
              <thead>
                <tr>
                  <th>{tr('DWG 版本')}</th>
                  <th>{tr('状态')}</th>
                </tr>
              </thead>
              <tbody>
                {DWG_VERSION_ROWS.map((row) => (
                  <tr key={row.version}>
                    <td>{row.version}</td>
                    <td style={{ color: row.supported ? GREEN : GREY }}>{tr(row.status)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
            <strong>{tr('实体类型')}</strong>
            <table style={table}>
              <thead>
                <tr>
                  <th>{tr('类型')}</th>
                  <th>{tr('导入')}</th>
                  <th>{tr('编辑')}</th>
                </tr>
              </thead>
              <tbody>
                {DWG_ENTITY_ROWS.map((row) => (
                  <tr key={row.type}>
                    <td>{tr(row.type)}</td>
                    <td style={{ color: cellColour(row.importCell) }}>{tr(row.importCell)}</td>
                    <td style={{ color: cellColour(row.editCell) }}>{tr(row.editCell)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
            <div>{tr('图层：保留名称与颜色')}</div>
          </div>
        </div>
        <div className="modal-footer">
          <button type="button" onClick={close}>
            {tr('取消')}
          </button>
          <button type="button" disabled={!file} onClick={() => void importChosen()}>
            {tr('导入')}
          </button>
        </div>
      </div>
    </div>
  );
}
