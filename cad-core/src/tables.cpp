/*
 * Builds the tables a new drawing starts with and finds its current coordinate system. defaults
 * adds a Continuous linetype, a Standard text style 2.5 high, the Standard and ISO-25 dimension
 * styles, a Standard multiline style, the ByLayer and Global materials, and a fixed list of
 * named-object keys.
 */
#include "cad/core/tables.h"

namespace cad {

const Ucs& UcsTable::current_system() const {
  // Falls back to World when current names no system.
  if (const Ucs* found = systems.find(current)) return *found;
  // The result of find is dereferenced unchecked, so the table must always hold World.
  return *systems.find("World");
}

DrawingTables DrawingTables::defaults() {
  DrawingTables t;
  t.linetypes.add({"Continuous", "Solid line", 0.0, {}, {}});

  TextStyle standard_text;
  standard_text.name = "Standard";
  standard_text.height = 2.5;
  t.text_styles.add(standard_text);

  DimStyle standard;  // the record's defaults are the Standard style's values
  standard.name = "Standard";
  t.dim_styles.add(standard);

  // ISO-25 starts as a copy of Standard and overrides five fields; every other field keeps
  // Standard's values, so a change to DimStyle's defaults reaches both styles.
  DimStyle iso = standard;
  iso.name = "ISO-25";
  iso.text_height = 3.5;
  iso.extension_extension = 2.0;
  iso.dimension_line_extension = 1.0;
  iso.text_gap = 0.625;
  iso.center_mark = 2.5;
  t.dim_styles.add(iso);

  MlineStyle mline;
  mline.name = "Standard";
  mline.description = "Standard multiline style";
  mline.elements = {{0.5, 256, "ByLayer"}, {-0.5, 256, "ByLayer"}};
  t.mline_styles.add(mline);

  Material by_layer;
  by_layer.name = "ByLayer";
  by_layer.description = "Use layer material";
  t.materials.add(by_layer);
  Material global;
  global.name = "Global";
  global.description = "Default global material";
  t.materials.add(global);

  t.named_objects = {"ACAD_GROUP",           "ACAD_LAYOUT",          "ACAD_MLINESTYLE",
                     "ACAD_MATERIAL",        "ACAD_VISUALSTYLE",     "ACAD_PLOTSTYLENAME",
                     "ACAD_COLOR",           "ACAD_MLEADERSTYLE",    "ACAD_TABLESTYLE",
                     "ACAD_DIMSTYLE",        "ACAD_SCALELIST",       "ACAD_FIELDLIST",
                     "ACAD_PLOTSETTINGS",    "ACAD_SORTENTS",        "ACAD_XRECORD",
                     "ACAD_BLOCK_RECORD",    "ACAD_REGAPP",          "ACAD_LTYPE",
                     "ACAD_STYLE",           "ACAD_VIEW",            "ACAD_UCS",
                     "ACAD_VPORT",           "ACAD_LAYER",           "ACAD_SECTIONVIEWSTYLE",
                     "ACAD_DETAILVIEWSTYLE"};
  return t;
}

}  // namespace cad
