// The drawing's named tables besides layers: linetypes, text styles,
// dimension styles, multiline styles, materials, views, viewport records, the
// user coordinate system and the DXF named-object dictionary. Entities refer
// to these by name.
#pragma once

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cad/core/geometry_types.h"
#include "cad/core/layers.h"
#include "cad/core/named_table.h"

namespace cad {

struct LinetypeElement {
  enum class Kind : std::uint8_t { Shape, Text };
  Kind kind = Kind::Shape;
  double scale = 1.0;
  double first_angle = 0.0;   // stored as read
  double second_value = 0.0;  // stored as read
  int shape_number = 0;
  std::string reference;  // shape file or text style
  std::string text;
  bool operator==(const LinetypeElement&) const = default;
};

struct LinetypeDef {
  std::string name;
  std::string description;
  double pattern_length = 0.0;
  std::vector<double> dashes;
  std::vector<LinetypeElement> elements;
  bool operator==(const LinetypeDef&) const = default;
};

struct TextStyle {
  std::string name;
  std::string font = "txt";
  std::string font_file = "txt.shx";
  std::optional<std::string> big_font;
  double height = 0.0;
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  int flags = 0;
  std::optional<std::string> extra;  // a further text value kept from files
  bool operator==(const TextStyle&) const = default;
};

struct DimStyle {
  std::string name;
  std::string text_style = "Standard";
  double text_height = 2.5;              // 140
  double arrow_size = 2.5;               // 41
  double overall_scale = 1.0;            // 40
  double linear_factor = 1.0;            // 144
  double extension_offset = 0.0;         // 42
  double extension_extension = 0.18;     // 44
  double dimension_line_extension = 0.0625;  // 46
  double text_gap = 0.09;                // 147
  double baseline_spacing = 2.5;         // 43
  double center_mark = 0.09;             // 141
  double plus_tolerance = 0.0;           // 47
  double minus_tolerance = 0.0;          // 48
  int dimension_line_color = 0;          // 176
  int extension_line_color = 0;          // 177
  int text_color = 0;                    // 178
  int text_vertical_placement = 1;       // 77
  int zero_suppression = 0;              // 78
  int angular_zero_suppression = 0;      // 79
  int int_145 = 0;
  int int_74 = 0;
  std::optional<std::string> arrow_block, arrow_block_1, arrow_block_2;  // 341, 342, 343
  int dimension_line_lineweight = -1;    // 371
  int extension_line_lineweight = -1;    // 372
  bool operator==(const DimStyle&) const = default;
};

struct MlineElement {
  double offset = 0.0;
  int color = 256;  // colour index; 256 is ByLayer
  std::string linetype = "ByLayer";
  bool operator==(const MlineElement&) const = default;
};

struct MlineStyle {
  std::string name;
  std::string description;
  std::vector<MlineElement> elements;
  double start_angle = std::numbers::pi / 2;
  double end_angle = std::numbers::pi / 2;
  int fill_color = 0;
  int flags = 0;
  bool operator==(const MlineStyle&) const = default;
};

struct Material {
  std::string name;
  std::string description;
  std::uint8_t small_values[6] = {128, 128, 128, 128, 128, 128};
  std::uint8_t byte_values[3] = {255, 255, 255};
  double real_value = 1.0;
  std::optional<std::string> extra;
  bool operator==(const Material&) const = default;
};

struct ViewRecord {
  std::string name;
  Point2D center;
  double height = 100.0;
  double width = 100.0;
  bool operator==(const ViewRecord&) const = default;
};

struct ViewportRecord {
  std::string name;
  Point2D lower_left{0, 0};
  Point2D upper_right{1, 1};
  Point2D view_center;
  double view_height = 100.0;
  double aspect_ratio = 1.0;
  bool operator==(const ViewportRecord&) const = default;
};

struct Ucs {
  std::string name = "World";
  Point3D origin{0, 0, 0};
  Point3D x_axis{1, 0, 0};
  Point3D y_axis{0, 1, 0};
  bool operator==(const Ucs&) const = default;
};

// The named coordinate systems and the one in use. "World" is always held,
// so the current name always finds a system.
struct UcsTable {
  NamedTable<Ucs> systems{{"World"}};
  std::string current = "World";

  UcsTable() { systems.add(Ucs{}); }
  // The system in use ("World" should the current name be missing).
  const Ucs& current_system() const;
  bool operator==(const UcsTable&) const = default;
};

// The small tables of a drawing, copied whole when a transaction opens.
struct DrawingTables {
  LayerTable layers;
  NamedTable<LinetypeDef> linetypes{{"Continuous"}};
  NamedTable<TextStyle> text_styles{{"Standard"}};
  NamedTable<DimStyle> dim_styles{{"Standard", "ISO-25"}};
  NamedTable<MlineStyle> mline_styles;
  std::string current_mline_style = "Standard";
  NamedTable<Material> materials;
  NamedTable<ViewRecord> views{{"*ACTIVE"}};
  NamedTable<ViewportRecord> viewports{{"*ACTIVE"}};
  UcsTable ucs;
  std::vector<std::string> named_objects;  // the named-object dictionary's entries

  // The tables of a new document.
  static DrawingTables defaults();
  bool operator==(const DrawingTables&) const = default;
};

}  // namespace cad
