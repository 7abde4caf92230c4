// The shape of the engine module as the page and its tests see it.
export interface CadEngine {
  clear(): void;
  entity_count(): number;
  data_version(): bigint;
  is_modified(): boolean;
  filename(): string | undefined;
  set_filename(name: string): void;
  extents_json(): string;
  entities_by_type(type: string): string;
  entity_json(id: string): string;
  set_entity_property(id: string, key: string, value: string): string;
  get_sysvar(name: string): string;
  set_sysvar(name: string, value: string): string;
  sysvar_names(): string;
  ltscale(): number;
  pickadd(): bigint;
  pickfirst(): bigint;
  set_osmode(value: bigint): void;
  delete(): void;
}

export interface EngineModule {
  CadEngine: new () => CadEngine;
}

export type EngineModuleFactory = (options?: Record<string, unknown>) => Promise<EngineModule>;
