// Page-side external references: the answers the page gives when the engine
// cannot handle an external-reference operation, and the record it keeps of
// references the engine attached.
import type { EngineResult, Xref } from './types';
import { isObject } from '../values/jsonValues';

const RELOAD_NOTE = 'WASM/前端: state→Loaded; host DXF re-parse not available in browser';

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function makeXref(name: string, path: string, isOverlay: boolean): Xref {
  return {
    name,
    path,
    path_type: path.startsWith('/') || path.includes(':') ? 'absolute' : 'relative',
    state: 'loaded',
    entity_count: 0,
    isOverlay,
  };
}

export class PageXrefs {
  readonly xrefs = new Map<string, Xref>();

  /** Keeps the page's record in step with an "ok" engine answer. */
  record(op: string, args: Record<string, unknown>, answer: EngineResult): void {
    if (answer.status !== 'ok') return;
    const lower = op.toLowerCase();
    const name = text(args.name);
    if ((lower === 'attach' || lower === 'overlay') && name !== '') {
      this.xrefs.set(name, makeXref(name, text(args.path), lower === 'overlay'));
    } else if (lower === 'detach') {
      this.xrefs.delete(name);
    }
  }

  command(op: string, argsJson: string): EngineResult {
    let args: Record<string, unknown>;
    try {
      const parsed: unknown = JSON.parse(argsJson);
      args = isObject(parsed) ? parsed : {};
    } catch (error) {
      return { status: 'error', message: `XREF 参数解析失败: ${error instanceof Error ? error.message : String(error)}` };
    }
    const lower = op.toLowerCase();
    const name = text(args.name);
    const missing = (): EngineResult => ({ status: 'error', message: `XREF "${name}" 未找到` });
    switch (lower) {
      case 'attach':
      case 'overlay': {
        const upper = lower.toUpperCase();
        const path = text(args.path);
        if (name === '' || path === '') return { status: 'error', message: `XREF ${upper} 需要 name 和 path` };
        this.xrefs.set(name, makeXref(name, path, lower === 'overlay'));
        const tail = lower === 'overlay' ? '（overlay，不加载嵌套）' : '';
        return { status: 'ok', message: `XREF ${upper}: ${name} = ${path}${tail}` };
      }
      case 'detach':
        if (!this.xrefs.delete(name)) return missing();
        return { status: 'ok', message: `XREF DETACH: ${name}` };
      case 'reload': {
        if (name !== '') {
          const xref = this.xrefs.get(name);
          if (!xref) return missing();
          xref.state = 'loaded';
          return { status: 'ok', reloaded: [name], note: RELOAD_NOTE, message: `XREF RELOAD: ${name}` };
        }
        const names = [...this.xrefs.keys()];
        for (const xref of this.xrefs.values()) xref.state = 'loaded';
        const message = names.length > 0 ? 'XREF RELOAD ALL' : 'XREF RELOAD: （无参照）';
        return { status: 'ok', reloaded: names, note: RELOAD_NOTE, message };
      }
      case 'unload': {
        const xref = this.xrefs.get(name);
        if (!xref) return missing();
        xref.state = 'unloaded';
        return { status: 'ok', message: `XREF UNLOAD: ${name}` };
      }
      case 'list':
        return {
          status: 'ok',
          xrefs: [...this.xrefs.values()],
          count: this.xrefs.size,
          message: `已附加 ${this.xrefs.size} 个外部参照`,
        };
      default:
        return { status: 'error', message: `未知 XREF 操作: ${op}` };
    }
  }
}
