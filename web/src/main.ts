// Page entry. The application controller and the page root arrive with the
// client start-up; until then the page only proves that the engine loads.
import { loadEngineInPage } from './engine/loadEngineInPage';

const root = document.getElementById('root');
loadEngineInPage()
  .then((module) => {
    const engine = new module.CadEngine();
    if (root) root.textContent = `Quillmar — engine ready (data version ${engine.data_version()})`;
  })
  .catch((error: unknown) => {
    if (root) root.textContent = `engine failed to load: ${String(error)}`;
  });
