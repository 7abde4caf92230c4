// The shape of the engine module as the page and its tests see it, made from
// the one list of engine operations (operations.ts).
//
// `CadEngineCore` is what every engine build answers. `CadEngineOperations`
// are the further operations the engine bridge wraps; an engine build may
// lack any of them, and the bridge then answers that wrapper's fixed fallback.
import type { CoreOperationName, OperationFn, OperationName } from './operations';

export type { OperationName } from './operations';

export type CadEngineCore = { [N in CoreOperationName]: OperationFn<N> } & {
  /** Frees the engine object (embind's own method, not an engine operation). */
  delete(): void;
};

export type CadEngineOperations = { [N in Exclude<OperationName, CoreOperationName>]: OperationFn<N> };

export type CadEngine = CadEngineCore & Partial<CadEngineOperations>;

export interface EngineModule {
  CadEngine: new () => CadEngine;
}

export type EngineModuleFactory = (options?: Record<string, unknown>) => Promise<EngineModule>;
