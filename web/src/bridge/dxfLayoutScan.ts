// Reads the layouts, their page setups and TILEMODE out of DXF text, so the
// page can restore its own layout list after a load.
import type { Orientation, PageSetup } from './types';

export interface ScannedLayout {
  id: number;
  name: string;
  is_model: boolean;
  tab_order: number;
  page_setup?: PageSetup;
}

export interface DxfLayoutScan {
  layouts: ScannedLayout[];
  tileMode: number | null;
}

const emptySetup = (): PageSetup => ({
  paper_size: '',
  orientation: 'portrait',
  plot_scale: 1,
  offset_x: 0,
  offset_y: 0,
  margin_left: 0,
  margin_right: 0,
  margin_top: 0,
  margin_bottom: 0,
});

const number = (text: string): number => {
  const n = Number(text);
  return Number.isFinite(n) ? n : 0;
};

export function scanDxfLayouts(text: string): DxfLayoutScan {
  const lines = text.split(/\r?\n/).map((l) => l.trim());
  const layouts: ScannedLayout[] = [];
  let tileMode: number | null = null;
  let inTable = false;
  let layout: ScannedLayout | null = null;
  let setup: PageSetup | null = null;
  let inPlotSettings = false;
  let plotScaleSeen = false;

  const finish = () => {
    if (layout && layout.name !== '') {
      if (setup) layout.page_setup = setup;
      layouts.push(layout);
    }
    layout = null;
    setup = null;
    inPlotSettings = false;
    plotScaleSeen = false;
  };
  const pageSetup = (): PageSetup => (setup ??= emptySetup());

  for (let i = 0; i + 1 < lines.length; i += 2) {
    const code = lines[i] as string;
    const value = lines[i + 1] as string;
    if (tileMode === null && code === '9' && value === '$TILEMODE' && lines[i + 2] === '70') {
      const parsed = parseInt(lines[i + 3] ?? '', 10);
      tileMode = Number.isFinite(parsed) && parsed !== 0 ? parsed : 1;
    }
    if (code === '0' && value === 'TABLE' && lines[i + 2] === '2' && lines[i + 3] === 'LAYOUT') {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (code === '0') {
      finish();
      if (value === 'ENDTAB') inTable = false;
      else if (value === 'LAYOUT') layout = { id: 0, name: '', is_model: false, tab_order: 0 };
      continue;
    }
    if (!layout) continue;
    const current: ScannedLayout = layout;
    if (code === '100') {
      inPlotSettings = value === 'AcDbPlotSettings';
      continue;
    }
    switch (code) {
      case '5': {
        // Handles are hexadecimal.
        const handle = parseInt(value, 16);
        current.id = Number.isFinite(handle) ? handle - 100 : 0;
        continue;
      }
      case '1':
        current.name = value;
        continue;
      case '71':
        current.tab_order = number(value);
        continue;
      case '70':
        current.is_model = value === '1';
        continue;
    }
    if (!inPlotSettings) continue;
    switch (code) {
      case '2': pageSetup().paper_size = value; break;
      case '41':
        if (!plotScaleSeen) pageSetup().plot_scale = number(value);
        plotScaleSeen = true;
        break;
      case '40': pageSetup().margin_left = number(value); break;
      case '43': pageSetup().margin_bottom = number(value); break;
      case '44': pageSetup().margin_right = number(value); break;
      case '45': pageSetup().margin_top = number(value); break;
      case '72': pageSetup().orientation = (value === '1' ? 'landscape' : 'portrait') as Orientation; break;
    }
  }
  finish();
  return { layouts, tileMode };
}
