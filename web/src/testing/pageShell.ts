// What the page tests and the unit tests both expect of the page shell and
// of start-up.

/** The containers' ids, in the order of the page. */
export const CONTAINER_IDS = [
  'menu-bar-container',
  'toolbar-container',
  'mdi-tab-container',
  'layer-manager-container',
  'property-panel-container',
  'xref-panel-container',
  'mdi-viewport-container',
  'canvas',
  'snap-settings-container',
  'layout-tabs-container',
  'command-line-container',
  'status-bar-container',
];

/** The start-up steps in order; "webgl-tried" only when the address does not ask for the 2D canvas. */
export function startupSteps(triesWebGl: boolean, withDeferredRedraw = true): string[] {
  return [
    'engine-loaded',
    'renderer-created',
    'renderer-sized',
    'zoomed-to-extents',
    ...(triesWebGl ? ['webgl-tried'] : []),
    'canvas-input-wired',
    'command-line-created',
    'aliases-restored',
    'first-frame-requested',
    'engine-ready-told',
    'ready-message-printed',
    'tilemode-checked',
    'hooks-installed',
    ...(withDeferredRedraw ? ['deferred-redraw'] : []),
  ];
}
