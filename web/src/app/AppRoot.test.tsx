import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { afterEach, describe, expect, it } from 'vitest';
import { setLocale } from '../i18n';
import { CONTAINER_IDS } from '../testing/pageShell';
import { AppRoot } from './AppRoot';

// Rendered without a browser: the layout before the controller exists.
const markup = () => renderToStaticMarkup(createElement(AppRoot));

describe('AppRoot layout', () => {
  afterEach(() => setLocale('zh-CN', false));

  it('lays out the containers in order, with the canvas and the loading text', () => {
    const html = markup();
    const ids = [...html.matchAll(/\sid="([^"]+)"/g)].map((m) => m[1]);
    expect(ids).toEqual(CONTAINER_IDS);
    expect(html).toContain('<canvas id="canvas" data-testid="canvas"');
    expect(html).toContain('<div class="side-panel side-panel-left"><div id="layer-manager-container" class="panel-section">');
    expect(html).toContain('<div id="xref-panel-container" class="panel-section panel-section-bordered">');
    expect(html).toContain('<div class="canvas-loading">正在加载 CAD 引擎…</div>');
    expect(html).not.toContain('ribbon-container');
    expect(html).not.toContain('qselect-panel-container');
  });

  it('shows the loading text in English on an English page', () => {
    setLocale('en', false);
    expect(markup()).toContain('<div class="canvas-loading">Loading the CAD engine…</div>');
  });
});
