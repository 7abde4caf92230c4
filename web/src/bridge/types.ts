// Values the engine bridge hands to the rest of the page.

/** An engine answer: `status` and whatever the operation adds. */
export interface EngineResult {
  status: string;
  message?: string;
  [key: string]: unknown;
}

export type Orientation = 'landscape' | 'portrait';

export interface PageSetup {
  paper_size: string;
  orientation: Orientation;
  plot_scale: number;
  offset_x: number;
  offset_y: number;
  margin_left: number;
  margin_right: number;
  margin_top: number;
  margin_bottom: number;
}

export interface Layout {
  id: number;
  name: string;
  is_model: boolean;
  tab_order: number;
  page_setup?: PageSetup;
}

export type SpaceMode = 'mspace' | 'pspace';

export interface Xref {
  name: string;
  path: string;
  path_type: 'absolute' | 'relative';
  state: 'loaded' | 'unloaded';
  entity_count: number;
  isOverlay: boolean;
}

export const errorResult = (message?: string): EngineResult =>
  message === undefined ? { status: 'error' } : { status: 'error', message };
