// A stand-in engine for bridge and renderer tests: the core operations over a
// data version and a few system variables, plus whatever operations a test adds.
import type { CadEngine, CadEngineCore, CadEngineOperations, EngineModule } from '../engine/engineModule';

export type FakeOperations = Partial<Record<keyof CadEngineOperations, (...args: never[]) => unknown>>;

export class FakeEngine implements CadEngineCore {
  version = 1n;
  sysvars = new Map<string, string>([['LTSCALE', '1'], ['GRIDMODE', '1']]);
  calls: string[] = [];

  clear(): void {
    this.version += 1n;
  }
  entity_count(): number {
    return 0;
  }
  data_version(): bigint {
    return this.version;
  }
  is_modified(): boolean {
    return false;
  }
  filename(): string | undefined {
    return undefined;
  }
  set_filename(): void {}
  extents_json(): string {
    return '{}';
  }
  entities_by_type(): string {
    return '[]';
  }
  entity_json(): string {
    return '{}';
  }
  set_entity_property(): string {
    return '{"status":"ok"}';
  }
  get_sysvar(name: string): string {
    const value = this.sysvars.get(name.toUpperCase());
    return value === undefined
      ? JSON.stringify({ status: 'error', message: `unknown variable ${name}` })
      : JSON.stringify({ status: 'ok', value: Number.isFinite(Number(value)) ? Number(value) : value });
  }
  set_sysvar(name: string, value: string): string {
    this.sysvars.set(name.toUpperCase(), value);
    return '{"status":"ok"}';
  }
  sysvar_names(): string {
    return JSON.stringify([...this.sysvars.keys()]);
  }
  ltscale(): number {
    return 1;
  }
  pickadd(): bigint {
    return 2n;
  }
  pickfirst(): bigint {
    return 1n;
  }
  set_osmode(): void {}
  delete(): void {}
}

/** A fake engine with extra operations; every call of an extra operation is logged in `calls`. */
export function fakeEngine(operations: FakeOperations = {}): FakeEngine & CadEngine {
  const engine = new FakeEngine();
  for (const [name, fn] of Object.entries(operations)) {
    (engine as unknown as Record<string, unknown>)[name] = (...args: never[]) => {
      engine.calls.push(name);
      return (fn as (...a: never[]) => unknown)(...args);
    };
  }
  return engine as FakeEngine & CadEngine;
}

/** A module loader that hands out the given engine. */
export function moduleWith(engine: CadEngine): () => Promise<EngineModule> {
  return async () => ({ CadEngine: function () { return engine; } as unknown as new () => CadEngine });
}
