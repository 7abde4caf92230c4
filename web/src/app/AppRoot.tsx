// The page's root component: lays out the containers every part builds into,
// creates the one application controller when the canvas exists, and shows
// the loading text until the engine is ready (or the error if it fails). It
// also holds the DWG import dialog.
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { DwgImportDialog } from '../files/DwgImportDialog';
import { tr } from '../i18n';
import { AppController, type ControllerCanvas } from './AppController';

const column: CSSProperties = { width: '100vw', height: '100vh', display: 'flex', flexDirection: 'column' };
const mainRow: CSSProperties = { flex: 1, minHeight: 0, display: 'flex', overflow: 'hidden' };
const drawingArea: CSSProperties = { flex: 1, minWidth: 0, position: 'relative' };
const viewportLayer: CSSProperties = {
  position: 'absolute',
  inset: 0,
  overflow: 'hidden',
  pointerEvents: 'none',
  zIndex: 10,
};
const canvasStyle: CSSProperties = { width: '100%', height: '100%', display: 'block', cursor: 'crosshair' };

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function AppRoot() {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const controllerRef = useRef<AppController | null>(null);
  const [engineReady, setEngineReady] = useState(false);
  const [engineError, setEngineError] = useState<string | null>(null);
  const [dwgImportOpen, setDwgImportOpen] = useState(false);

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas || controllerRef.current) return undefined;
    const controller = new AppController(canvas as ControllerCanvas, { onEngineReady: () => setEngineReady(true) });
    controllerRef.current = controller;
    controller.initialize().catch((error: unknown) => setEngineError(errorText(error)));

    const onResize = () => controller.handleResize();
    window.addEventListener('resize', onResize);
    const onImportDwg = () => setDwgImportOpen(true);
    window.addEventListener('vantrel:importdwg', onImportDwg);
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(onResize);
    observer?.observe(canvas.parentElement ?? canvas);
    return () => {
      window.removeEventListener('resize', onResize);
      window.removeEventListener('vantrel:importdwg', onImportDwg);
      observer?.disconnect();
      controller.dispose();
      controllerRef.current = null;
    };
  }, []);

  return (
    <div style={column}>
      <div id="menu-bar-container" />
      <div id="toolbar-container" />
      <div id="mdi-tab-container" />
      <div style={mainRow}>
        <div className="side-panel side-panel-left">
          <div id="layer-manager-container" className="panel-section" />
          <div id="property-panel-container" className="panel-section panel-section-bordered" />
          <div id="xref-panel-container" className="panel-section panel-section-bordered" />
        </div>
        <div className="drawing-area" style={drawingArea}>
          <div id="mdi-viewport-container" style={viewportLayer} />
          <canvas id="canvas" data-testid="canvas" ref={canvasRef} style={canvasStyle} />
          {engineError !== null ? (
            <div className="canvas-error">{tr('引擎加载失败：') + engineError}</div>
          ) : (
            !engineReady && <div className="canvas-loading">{tr('正在加载 CAD 引擎…')}</div>
          )}
        </div>
        <div className="side-panel side-panel-right">
          <div id="snap-settings-container" className="panel-section" />
        </div>
      </div>
      <div id="layout-tabs-container" />
      <div id="command-line-container" />
      <div id="status-bar-container" />
      <DwgImportDialog
        open={dwgImportOpen}
        onClose={() => setDwgImportOpen(false)}
        onImport={(bytes, name, merge) => controllerRef.current?.files?.importDwgBytes(bytes, name, merge)}
      />
    </div>
  );
}
