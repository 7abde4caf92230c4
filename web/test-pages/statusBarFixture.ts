// Page script for the status bar's page test and benchmark: a status bar in a
// container of its own, on a page without the engine.
import { StatusBar } from '../src/ui/statusBar/StatusBar';

declare global {
  interface Window {
    statusBarFixture: { make(): StatusBar };
  }
}

window.statusBarFixture = {
  make() {
    const container = document.createElement('div');
    container.id = 'status-bar-container';
    container.style.cssText = 'position:fixed;left:0;right:0;bottom:0;height:28px;font:11px sans-serif';
    document.body.appendChild(container);
    return new StatusBar(container);
  },
};
