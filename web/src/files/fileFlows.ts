// The page's file flows, set up once by the controller: the host's menu
// events, the native-open callback, the hidden file input, the canvas as a
// drop zone and the host's file drops; and the commands that open, save and
// check for a DWG converter. Each flow reports on the command line; a host
// refusal is printed, never thrown into the page.
import { t } from '../i18n';
import { MENU_COMMANDS } from '../host/HostBridge';
import { showDwgConverterGuide } from './converterGuide';
import { importDwgBytes } from './dwgImport';
import { bytesToBase64 } from './base64';
import { readDxfFile } from './dxfText';
import { attachDropZone } from './dropZone';
import { errorText, type FilePorts } from './filePorts';
import { handleOpenResult, openDwgPath, OPEN_RESULT_CALLBACK, type HostFilePorts } from './nativeOpen';
import { applyDxf, createFileInput } from './openDrawing';
import { saveFile } from './saveDrawing';

export interface FileFlowsSetup {
  /** The drawing canvas, made a drop zone. */
  readonly canvas: HTMLElement | null;
  /** The page's window, where the host's callback is installed. */
  readonly window: Record<string, unknown>;
  /** Writes text to the clipboard (the guide's copy button). */
  copyText(text: string): Promise<void>;
  /** Registers the removal of a listener for the controller's disposal. */
  onDispose(dispose: () => void): void;
}

export class FileFlows {
  private readonly ports: HostFilePorts;
  private fileInput: HTMLInputElement | null = null;

  constructor(
    ports: FilePorts,
    private readonly setup: FileFlowsSetup,
  ) {
    this.ports = { ...ports, showConverterGuide: (path) => this.showDwgConverterGuide(path) };
  }

  /** Wires every road by which a file reaches the page; called once at start-up. */
  setupFileIo(): void {
    const { host, page } = this.ports;
    for (const [event, command] of Object.entries(MENU_COMMANDS)) host.onMenuEvent(event, () => this.ports.execute(command));
    this.installNativeOpenCallback();
    this.fileInput = createFileInput(page, (file) => void this.loadDxfFile(file));
    this.setup.onDispose(() => this.fileInput?.remove());
    if (this.setup.canvas) {
      this.setup.onDispose(
        attachDropZone(this.setup.canvas, (file, textPath) => {
          if (textPath !== null && /\.dwg$/i.test(textPath) && host.isDesktopHost) void this.openDwgPath(textPath);
          else void this.loadDxfFile(file);
        }),
      );
    }
    host.onFileDrop((path) => void this.openDroppedPath(path));
  }

  installNativeOpenCallback(): void {
    this.setup.window[OPEN_RESULT_CALLBACK] = (path: unknown, name: unknown, error: unknown) =>
      handleOpenResult(this.ports, path, name, error);
  }

  /** OPEN and IMPORT: the host's chooser, or the browser's. */
  openFile(): void {
    const { host } = this.ports;
    this.ports.flash(t('请选择 DXF/DWG 文件…'));
    if (host.isDesktopHost) {
      // The drawing arrives later, through the native-open callback.
      host.invoke('native_open_dxf').catch((error: unknown) => this.ports.flash(t('打开失败: ') + errorText(error)));
      return;
    }
    if (this.fileInput) this.fileInput.click();
    else this.ports.flash(t('文件选择器未初始化'));
  }

  saveFile(saveAs: boolean): Promise<void> {
    return saveFile(this.ports, saveAs);
  }

  applyDxf(text: string, name: string): boolean {
    return applyDxf(this.ports, text, name);
  }

  importDwgBytes(bytes: Uint8Array, name: string, merge: boolean): boolean {
    return importDwgBytes(this.ports, bytes, name, merge);
  }

  openDwgPath(path: string): Promise<void> {
    return openDwgPath(this.ports, path);
  }

  showDwgConverterGuide(path?: string): void {
    showDwgConverterGuide(
      {
        page: this.ports.page,
        flash: (text) => this.ports.flash(text),
        copyText: (text) => this.setup.copyText(text),
        retry: (retryPath) => void this.openDwgPath(retryPath),
      },
      path,
    );
  }

  /** A file chosen in the browser or dropped on the canvas. */
  async loadDxfFile(file: File): Promise<void> {
    const { host } = this.ports;
    if (!/\.dwg$/i.test(file.name)) {
      let text: string;
      try {
        text = await readDxfFile(file, (head) => this.ports.bridge.dxfTextEncoding(head));
      } catch (error) {
        this.ports.flash(t('DXF 加载失败: ') + errorText(error));
        return;
      }
      this.applyDxf(text, file.name);
      return;
    }
    if (!host.isDesktopHost) {
      this.ports.flash(t('Web 模式暂不支持 DWG，请使用桌面端（内置 dwg2dxf/ODA 转换）'));
      this.ports.flash(t('Web 模式暂不支持 DWG'));
      return;
    }
    this.ports.flash(t`正在准备 DWG: ${file.name} ...`);
    let path: unknown;
    try {
      const base64 = bytesToBase64(new Uint8Array(await file.arrayBuffer()));
      path = await host.invoke('write_temp_bytes', { fileName: file.name, base64 });
    } catch (error) {
      this.ports.flash(t('═══ DWG 打开失败 ═══'));
      this.ports.flash(t('文件: ') + file.name);
      this.ports.flash(t('错误: ') + errorText(error));
      this.ports.flash(t('建议: 检查文件是否完整，或在其他 CAD 软件中另存为 R2000 DXF 后重试'));
      this.ports.flash(t('❌ DWG 打开失败: ') + file.name);
      return;
    }
    await this.openDwgPath(String(path));
  }

  /** DWGCONVERTER, DWGSETUP: whether the host has a converter, else the guide. */
  async checkConverter(): Promise<void> {
    const { host } = this.ports;
    if (!host.isDesktopHost) {
      this.ports.flash(t('Web 模式无需转换器：DWGIMPORT 走内置 WASM 子集解码（AC1015）'));
      this.ports.flash(t('完整 DWG 请用桌面端（LibreDWG/ODA 转换）或另存 R2000 DXF'));
      return;
    }
    let answer: unknown;
    try {
      answer = await host.invoke('check_dwg_converter');
    } catch {
      this.showDwgConverterGuide();
      return;
    }
    const found = typeof answer === 'object' && answer !== null ? (answer as Record<string, unknown>) : {};
    if (found.available !== true) {
      this.showDwgConverterGuide();
      return;
    }
    this.ports.flash(t('✓ DWG 转换器可用: ') + String(found.tool ?? '') + (found.isOda === true ? t('（ODA）') : t('（LibreDWG）')));
    this.ports.flash(t('✓ DWG 转换器已就绪'));
  }

  /** A file the host window received by drag and drop: the first path of the drop. */
  private async openDroppedPath(path: string): Promise<void> {
    if (/\.dwg$/i.test(path)) {
      await this.openDwgPath(path);
      return;
    }
    let text: unknown;
    try {
      text = await this.ports.host.invoke('read_dxf_file', { path });
    } catch (error) {
      this.ports.flash(t('读取失败: ') + errorText(error));
      return;
    }
    this.applyDxf(typeof text === 'string' ? text : '', path);
  }
}
