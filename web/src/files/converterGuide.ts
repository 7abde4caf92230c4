// The guide shown when the desktop host finds no DWG converter: how to
// install one, a button that copies the install command and, when a file was
// being opened, a retry. At most one guide is open at a time.
import { t, tRawHtml } from '../i18n';
import './files.css';
import { closeElementOnEscape } from '../ui/escapeCloses';

export const GUIDE_TEST_ID = 'dwg-converter-guide';
export const INSTALL_COMMAND = 'brew install libredwg';

const GUIDE_MARKUP =
  '<div class="modal-content dwg-guide" style="max-width:560px">' +
  '<div class="modal-header"><h3>打开 DWG 需要转换器</h3>' +
  '<button type="button" class="modal-close" data-testid="dwg-guide-close">×</button></div>' +
  '<div class="modal-body">' +
  '<p>Quillmar 通过外部转换器读取 DWG 文件（打开 DXF 无需安装任何东西）。请选择一种方式安装：</p>' +
  '<h4>方式一：LibreDWG（推荐，免费开源）</h4>' +
  '<div class="dwg-guide-command"><code class="dwg-guide-code">brew install libredwg</code>' +
  '<button type="button" data-testid="dwg-guide-copy">复制命令</button></div>' +
  '<p class="dwg-guide-note">需要先安装 Homebrew 包管理器；安装完成后无需重启 Quillmar。</p>' +
  '<h4>方式二：ODA File Converter（免费，官方转换质量）</h4>' +
  '<p class="dwg-guide-note">从 ODA 官网下载 macOS 版并安装到 /Applications/ODAFileConverter.app，Quillmar 会自动找到它。</p>' +
  '<p class="dwg-guide-note">也可以在其他 CAD 软件中把图纸另存为 R2000 DXF，无需任何转换器。</p>' +
  '</div>' +
  '<div class="modal-footer"><button type="button" data-testid="dwg-guide-dismiss">关闭</button></div>' +
  '</div>';

export interface GuidePorts {
  readonly page: Document;
  flash(text: string): void;
  /** Writes text to the clipboard. */
  copyText(text: string): Promise<void>;
  /** Opens the DWG path again (the retry button). */
  retry(path: string): void;
}

export function guideVisible(page: Document): boolean {
  return page.querySelector(`[data-testid="${GUIDE_TEST_ID}"]`) !== null;
}

export function showDwgConverterGuide(ports: GuidePorts, path?: string): void {
  const page = ports.page;
  if (guideVisible(page)) return;
  ports.flash(t('═══ 需要安装 DWG 转换器 ═══'));
  ports.flash(t('打开 DWG 需要 LibreDWG（brew install libredwg）或 ODA File Converter'));
  ports.flash(t('输入 DWGCONVERTER 可随时查看安装引导'));

  const overlay = page.createElement('div');
  overlay.className = 'modal-overlay';
  overlay.dataset.testid = GUIDE_TEST_ID;
  overlay.innerHTML = tRawHtml(GUIDE_MARKUP);
  const close = () => overlay.remove();
  const button = (id: string) => overlay.querySelector<HTMLButtonElement>(`[data-testid="${id}"]`)!;
  button('dwg-guide-close').addEventListener('click', close);
  button('dwg-guide-dismiss').addEventListener('click', close);
  button('dwg-guide-copy').addEventListener('click', () => {
    ports.copyText(INSTALL_COMMAND).then(
      () => {
        ports.flash(t('已复制: ') + INSTALL_COMMAND);
        ports.flash(t('已复制安装命令到剪贴板'));
      },
      () => ports.flash(t('复制失败，请手动选择命令文本')),
    );
  });
  if (path !== undefined) {
    const retry = page.createElement('button');
    retry.type = 'button';
    retry.dataset.testid = 'dwg-guide-retry';
    retry.textContent = t('已安装，重试打开');
    retry.addEventListener('click', () => {
      close();
      ports.retry(path);
    });
    overlay.querySelector('.modal-footer')!.append(retry);
  }
  page.body.append(overlay);
  closeElementOnEscape(overlay, close);
}
