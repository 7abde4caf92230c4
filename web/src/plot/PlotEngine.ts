// The page's plotter: the current page setup that every plot uses, the
// setups stored per layout name, the dimension variables dimensions are
// drawn with, and the preview, SVG and PDF of a list of plot entities laid
// out on the sheet by the current setup.
import type { Box } from '../geometry/spaces';
import { settingsOf, type DimensionSettings } from '../render/canvas/frameSettings';
import { copySetup, defaultPageSetup, findPaper, STANDARD_PAPERS, type PageSetup, type Paper, type PlotArea, type PlotPoint } from './pageSetup';
import { plotElements } from './plotElements';
import type { PlotEntity } from './plotEntity';
import { entityExtents, plotLayout } from './plotLayout';
import { plotPdf } from './pdfPlot';
import { plotSvg } from './svgPlot';

export interface PlotPreview {
  svg: string;
  /** The sheet in millimetres. */
  width: number;
  height: number;
}

/** A drawing larger than its sheet, or placed off it: both sizes in millimetres. */
export interface SheetOverflow {
  width: number;
  height: number;
  sheetWidth: number;
  sheetHeight: number;
}

export class PlotEngine {
  private current: PageSetup = defaultPageSetup();
  private readonly byLayout = new Map<string, PageSetup>();
  private dimensions: DimensionSettings = settingsOf({ sysvars: {}, layerLineweights: {} }).dim;

  /** The drawing's dimension variables as the screen reads them, so a plot shows each dimension as the screen does. */
  setDimensionSettings(dim: DimensionSettings): void {
    this.dimensions = { ...dim };
  }

  getPageSetup(): PageSetup {
    return copySetup(this.current);
  }

  setPageSetup(partial: Partial<PageSetup>): void {
    this.current = copySetup({ ...this.current, ...partial });
  }

  /** False for a paper not in the list. */
  setPaperSize(name: string): boolean {
    const paper = findPaper(name);
    if (!paper) return false;
    this.current.paperSize = { ...paper };
    return true;
  }

  /** Refuses a scale that is not above 0. */
  setScale(value: number): boolean {
    if (!(value > 0)) return false;
    this.current.scale = value;
    return true;
  }

  /** The window's corners are kept only for a window area given both. */
  setPlotArea(area: PlotArea, min?: PlotPoint, max?: PlotPoint): void {
    this.current.plotArea = area;
    if (area === 'window' && min && max) {
      this.current.windowMin = { ...min };
      this.current.windowMax = { ...max };
    }
  }

  setOffset(x: number, y: number): void {
    this.current.offsetX = x;
    this.current.offsetY = y;
  }

  /** The layout's stored setup, else a copy of the current one. */
  getLayoutPageSetup(name: string): PageSetup {
    return copySetup(this.byLayout.get(name) ?? this.current);
  }

  setLayoutPageSetup(name: string, setup: PageSetup): void {
    this.byLayout.set(name, copySetup(setup));
  }

  getConfiguredLayoutNames(): string[] {
    return [...this.byLayout.keys()];
  }

  /** A layout's stored setup becomes the current one; without one nothing changes. */
  activateLayoutPageSetup(name: string): boolean {
    const stored = this.byLayout.get(name);
    if (!stored) return false;
    this.current = copySetup(stored);
    return true;
  }

  getStandardPapers(): Paper[] {
    return STANDARD_PAPERS.map((paper) => ({ ...paper }));
  }

  generatePreview(entities: readonly PlotEntity[], displayBounds?: Box, limits?: Box): PlotPreview {
    const layout = plotLayout(this.current, entities, displayBounds, limits);
    return { svg: plotSvg(layout, plotElements(entities, layout.area, this.dimensions)), width: layout.width, height: layout.height };
  }

  /**
   * The drawing's size on the sheet (millimetres) when part of it falls off
   * the sheet as the current setup lays it out; null when it all lies on
   * the sheet, or no record has a box.
   */
  sheetOverflow(entities: readonly PlotEntity[], displayBounds?: Box, limits?: Box): SheetOverflow | null {
    if (!entities.some((entity) => entity.bbox)) return null;
    const layout = plotLayout(this.current, entities, displayBounds, limits);
    const drawing = entityExtents(entities);
    const f = layout.factor;
    // As the elements are placed: y turned within the plot area, then the group's transform.
    const flip = layout.area.minY + layout.area.maxY;
    const left = layout.tx + drawing.minX * f;
    const right = layout.tx + drawing.maxX * f;
    const top = layout.ty + (flip - drawing.maxY) * f;
    const bottom = layout.ty + (flip - drawing.minY) * f;
    const slack = 1e-6 * Math.max(layout.width, layout.height);
    if (left >= -slack && top >= -slack && right <= layout.width + slack && bottom <= layout.height + slack) return null;
    return { width: (drawing.maxX - drawing.minX) * f, height: (drawing.maxY - drawing.minY) * f, sheetWidth: layout.width, sheetHeight: layout.height };
  }

  exportSVG(entities: readonly PlotEntity[]): string {
    return this.generatePreview(entities).svg;
  }

  /** The PDF's text; every byte of it is ASCII. */
  exportPdfText(entities: readonly PlotEntity[]): string {
    const layout = plotLayout(this.current, entities);
    return plotPdf(layout, plotElements(entities, layout.area, this.dimensions));
  }

  async exportPDF(entities: readonly PlotEntity[]): Promise<Blob> {
    return new Blob([this.exportPdfText(entities)], { type: 'application/pdf' });
  }
}
