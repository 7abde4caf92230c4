// The papers the page plots on and the page-setup record: which paper, which
// way round, which part of the drawing, at what scale and where on the sheet.

export interface Paper {
  name: string;
  /** Millimetres, portrait. */
  width: number;
  height: number;
}

export const STANDARD_PAPERS: readonly Paper[] = [
  { name: 'A4', width: 210, height: 297 },
  { name: 'A3', width: 297, height: 420 },
  { name: 'A2', width: 420, height: 594 },
  { name: 'A1', width: 594, height: 841 },
  { name: 'A0', width: 841, height: 1189 },
  { name: 'Letter', width: 215.9, height: 279.4 },
  { name: 'Legal', width: 215.9, height: 355.6 },
  { name: 'Tabloid', width: 279.4, height: 431.8 },
];

export type Orientation = 'portrait' | 'landscape';
export type PlotArea = 'extents' | 'limits' | 'display' | 'window';

export interface PlotPoint {
  x: number;
  y: number;
}

export interface PageSetup {
  paperSize: Paper;
  orientation: Orientation;
  plotArea: PlotArea;
  /** Millimetres on the paper. */
  offsetX: number;
  offsetY: number;
  /** Drawing units per millimetre (1:scale); 0 or less fits the area to the sheet. */
  scale: number;
  plotWithLineweights: boolean;
  plotWithStyles: boolean;
  /** A label only: no style table is applied. */
  styleSheet: string;
  windowMin?: PlotPoint;
  windowMax?: PlotPoint;
}

export const findPaper = (name: string): Paper | null => STANDARD_PAPERS.find((paper) => paper.name === name) ?? null;

export function defaultPageSetup(): PageSetup {
  return {
    paperSize: { ...STANDARD_PAPERS[0]! },
    orientation: 'landscape',
    plotArea: 'extents',
    offsetX: 0,
    offsetY: 0,
    scale: 1,
    plotWithLineweights: true,
    plotWithStyles: false,
    styleSheet: 'monochrome.ctb',
  };
}

export function copySetup(setup: PageSetup): PageSetup {
  const copy: PageSetup = { ...setup, paperSize: { ...setup.paperSize } };
  if (setup.windowMin) copy.windowMin = { ...setup.windowMin };
  if (setup.windowMax) copy.windowMax = { ...setup.windowMax };
  return copy;
}

/** The sheet in millimetres, width and height swapped for landscape. */
export function sheetSize(setup: PageSetup): { width: number; height: number } {
  const { width, height } = setup.paperSize;
  return setup.orientation === 'landscape' ? { width: height, height: width } : { width, height };
}
