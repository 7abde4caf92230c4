// Loads the engine module in the page once: its loader script and the .wasm
// beside it are served from /engine/.
import type { EngineModule, EngineModuleFactory } from './engineModule';

const ENGINE_BASE = '/engine/';
let loading: Promise<EngineModule> | null = null;

function loadScript(src: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.async = true;
    script.onload = () => resolve();
    script.onerror = () => reject(new Error(`cannot load ${src}`));
    document.head.appendChild(script);
  });
}

export function loadEngineInPage(): Promise<EngineModule> {
  if (!loading) {
    loading = loadScript(`${ENGINE_BASE}cad-engine.js`).then(() => {
      const factory = (window as unknown as { createCadEngineModule?: EngineModuleFactory }).createCadEngineModule;
      if (!factory) throw new Error('engine loader did not define createCadEngineModule');
      return factory({ locateFile: (file: string) => `${ENGINE_BASE}${file}` });
    });
  }
  return loading;
}
