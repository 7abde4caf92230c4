/** Resolves to the engine module built by scripts/build-wasm.sh. */
export function loadEngine(): Promise<unknown>;
