import { describe, expect, it } from 'vitest';
import { classifyDwgFailure, dwgImportReport, dxfNameFor } from './dwgImport';
import { extensionOf } from './dropZone';
import { loadWarningLines } from './loadWarnings';
import { conversionReason, missingConverter } from './nativeOpen';
import { isAbsolutePath } from './saveDrawing';

describe('DWG import failures, first match wins', () => {
  it.each([
    ['Unsupported DWG version: AC1032', '此 DWG 文件版本暂不支持'],
    ['unsupported version', '此 DWG 文件版本暂不支持'],
    ['Invalid file format', '此 DWG 文件不是本读取器所用的布局'],
    ['Parse error: bad section', '此 DWG 文件不是本读取器所用的布局'],
    ['IO error: read', '文件读取失败'],
    ['Compression error: bad block', '文件读取失败'],
    ['something else', 'DWG 导入失败'],
  ])('%s → %s', (message, short) => expect(classifyDwgFailure(message).short).toBe(short));

  it('advises the converter route, not a damaged file, for a layout the reader cannot take', () => {
    const failure = classifyDwgFailure('Invalid file format');
    expect(failure.details.join('\n')).toContain('DWG 转换器');
    expect(failure.details.join('\n')).not.toContain('损坏');
  });

  it('names the message in the detail of the catch-all', () => {
    expect(classifyDwgFailure('boom').details[0]).toBe('导入失败: boom');
  });
});

describe('the DWG import report', () => {
  it('counts entities_ok when present, 0 included, and says merge=true|false', () => {
    expect(dwgImportReport({ status: 'ok', entities_ok: 0, skipped: 2, version: 'AC1015' }, 'a.dwg', true, 7)).toEqual([
      '═══ DWG 导入报告 ═══',
      '文件: a.dwg',
      '版本: AC1015',
      '实体: 0 成功, 2 跳过',
      'IMPORTDWG: a.dwg version=AC1015 entities_ok=0 skipped=2 merge=true',
      '已导入 DWG a.dwg（0 实体，跳过 2）',
    ]);
    expect(dwgImportReport({ status: 'ok' }, 'b.dwg', false, 7).slice(2)).toEqual([
      '版本: ?',
      '实体: 7 成功, 0 跳过',
      'IMPORTDWG: b.dwg version=? entities_ok=7 skipped=0 merge=false',
      '已导入 DWG b.dwg（7 实体）',
    ]);
  });

  it.each([
    ['x.dwg', 'x.dxf'],
    ['/p/X.DWG', '/p/X.dxf'],
    ['x.dwg.bak', 'x.dwg.bak'],
  ])('%s is saved later as %s', (name, expected) => expect(dxfNameFor(name)).toBe(expected));
});

describe('what a load warns of', () => {
  it.each([
    ['a file read whole', { status: 'ok' }, []],
    ['a DXF cut short', { status: 'ok', warnings: ['File ended early: no end-of-file marker'] }, ['⚠️ 文件 cut.dxf 提前结束（不完整），只打开了结束前的内容']],
    ['a DWG cut short', { status: 'ok', warnings: ['File ended early: 2 of its objects lie past its end'] }, ['⚠️ 文件 cut.dxf 提前结束（不完整），只打开了结束前的内容']],
    ['any other warning, as the engine says it', { status: 'ok', warnings: ['Something else'] }, ['⚠️ 警告: Something else']],
    ['warnings that are not a list of texts', { status: 'ok', warnings: 'File ended early' }, []],
  ])('%s', (_what, answer, lines) => expect(loadWarningLines(answer, 'cut.dxf')).toEqual(lines));
});

describe('host conversion failures', () => {
  it.each([
    ['DWG_NO_CONVERTER: install one', true],
    ['未找到 DWG 转换器', true],
    ['转换失败', false],
  ])('%s means a missing converter: %s', (message, missing) => expect(missingConverter(message)).toBe(missing));

  it.each([
    ['Unsupported file', '此 DWG 版本暂不支持，请在其他 CAD 软件中另存为 R2000 格式后重试'],
    ['bad Version number', '此 DWG 版本暂不支持，请在其他 CAD 软件中另存为 R2000 格式后重试'],
    ['File not found', '文件不存在或路径无效'],
    ['No such file or directory', '文件不存在或路径无效'],
    ['Permission denied', '文件权限不足，请检查文件是否被其他程序占用'],
    ['ACCESS refused', '文件权限不足，请检查文件是否被其他程序占用'],
    ['exit code 3', 'DWG 转换失败，文件可能损坏或格式不支持'],
  ])('%s → %s', (message, reason) => expect(conversionReason(message)).toBe(reason));
});

describe('paths and names', () => {
  it.each([
    ['/home/u/a.dxf', true],
    ['C:\\plans\\a.dxf', true],
    ['c:/plans/a.dxf', true],
    ['\\\\server\\share\\a.dxf', true],
    ['Drawing1', false],
    ['a.dxf', false],
    ['', false],
  ])('%s is a path the host can write: %s', (name, absolute) => expect(isAbsolutePath(name)).toBe(absolute));

  it.each([
    ['a.DXF', 'dxf'],
    ['b.tar.dwg', 'dwg'],
    ['noext', ''],
  ])('%s has the extension %s', (name, extension) => expect(extensionOf(name)).toBe(extension));
});
