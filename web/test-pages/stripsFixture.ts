// Page script for the strips' page tests and the status bar benchmark: a
// status bar, a menu bar or a context menu on a page of their own, without
// the engine.
import { ContextMenu } from '../src/ui/contextMenu/ContextMenu';
import { MenuBar } from '../src/ui/menuBar/MenuBar';
import { StatusBar } from '../src/ui/statusBar/StatusBar';

declare global {
  interface Window {
    stripsFixture: {
      statusBar(): StatusBar;
      menuBar(containerId?: string): MenuBar;
      contextMenu(): ContextMenu;
    };
  }
}

function container(id: string, css: string): HTMLElement {
  const element = document.createElement('div');
  element.id = id;
  element.style.cssText = css;
  document.body.appendChild(element);
  return element;
}

window.stripsFixture = {
  statusBar: () => new StatusBar(container('status-bar-container', 'position:fixed;left:0;right:0;bottom:0;height:28px;font:11px sans-serif')),
  menuBar(containerId = 'menu-bar-container') {
    if (!document.getElementById('menu-bar-container')) container('menu-bar-container', 'display:flex;height:30px');
    return new MenuBar(containerId);
  },
  contextMenu: () => new ContextMenu(),
};
