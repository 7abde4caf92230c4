// Entity records, byte for byte: one small entity of each kind, alone in the
// ENTITIES section of a new document.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numbers>
#include <set>

#include "cad/core/entity_factory.h"
#include "dxf_writer_test_support.h"

using namespace cad;
using namespace cad::dxf;
using namespace cad::dxf::testing;

namespace {

// Properties on layer "0", ByLayer colour and lineweight.
EntityProperties plain() {
  // A fresh random id, and the default LayerId, which the writer puts out as layer "0".
  EntityProperties p;
  p.id = Uuid::random_v4();
  p.layer = LayerId{};
  return p;
}

TextEntity plain_text(Point3D position, std::string text, double height, double rotation = 0.0) {
  TextEntity t = make::text(position, std::move(text), height);
  t.props = plain();
  t.rotation = rotation;
  return t;
}

// Layer 0, colour 256 (ByLayer) and lineweight -1 (ByLayer): the common pairs every case expects
// right after the type.
const std::string kCommon = "  8\n0\n 62\n256\n370\n-1\n";

struct EntityCase {
  const char* name;
  std::function<EntityRecord()> make;
  // Compared with the output of record_fields over the ENTITIES body.
  std::string expected;  // the ENTITIES section's body
};

// Type line, then kCommon, then the kind's own codes. PolyFaceCountsFirst builds its text by hand
// because its counts come before the common pairs.
std::string record(const std::string& type, const std::string& codes) {
  return "  0\n" + type + "\n" + kCommon + codes;
}

const std::vector<EntityCase>& cases() {
  static const std::vector<EntityCase> all = {
      {"Line",
       [] {
         // The start point goes in 10/20/30 and the end point in 11/21/31, with 3.5, -4 and 0.25
         // written as shortest decimals.
         return Line{plain(), {1, 2, 0}, {3.5, -4, 0.25}};
       },
       record("LINE", " 10\n1\n 20\n2\n 30\n0\n 11\n3.5\n 21\n-4\n 31\n0.25\n")},
      {"Circle",
       [] {
         return Circle{plain(), {0, 0, 0}, 0.1};
       },
       record("CIRCLE", " 10\n0\n 20\n0\n 30\n0\n 40\n0.1\n")},
      {"ArcInDegrees",
       [] {
         // Angles held in radians are written in degrees: 0 and pi/2 become 50 of 0 and 51 of 90.
         return Arc{plain(), {0, 0, 0}, 2, 0, std::numbers::pi / 2};
       },
       record("ARC", " 10\n0\n 20\n0\n 30\n0\n 40\n2\n 50\n0\n 51\n90\n")},
      {"Point",
       [] {
         // Numbers are written without an exponent: 1e-7 as 0.0000001 and 1e20 as twenty-one
         // digits.
         return PointEntity{plain(), {0.0000001, 1e20, 0}};
       },
       record("POINT", " 10\n0.0000001\n 20\n100000000000000000000\n 30\n0\n")},
      {"XLine",
       [] {
         return XLine{plain(), {0, 0, 0}, {1, 0, 0}};
       },
       record("XLINE", " 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n")},
      {"Ray",
       [] {
         return Ray{plain(), {0, 0, 0}, {0, 1, 0}};
       },
       record("RAY", " 10\n0\n 20\n0\n 30\n0\n 11\n0\n 21\n1\n 31\n0\n")},
      {"Ellipse",
       [] {
         // Centre in 10, major axis end in 11, ratio 0.5 in 40. The start parameter is left at its
         // default, written as 0, and the end is 3.
         Ellipse e{plain(), {1, 1, 0}, {4, 0, 0}, 0.5};
         e.end_param = 3;
         return e;
       },
       record("ELLIPSE", " 10\n1\n 20\n1\n 30\n0\n 11\n4\n 21\n0\n 31\n0\n 40\n0.5\n 41\n0\n 42\n3\n")},
      {"Spline",
       [] {
         // Degree 1 in 71; the two control points in 10; the one fit point in 11; four knots in
         // 40; two weights in 41.
         Spline s{plain(), {{0, 0, 0}, {1, 1, 0}}, 1, {{2, 2, 0}}, {0, 0, 1, 1}, {1, 1}};
         return s;
       },
       record("SPLINE",
              " 71\n1\n 10\n0\n 20\n0\n 30\n0\n 10\n1\n 20\n1\n 30\n0\n 11\n2\n 21\n2\n 31\n0\n 40\n0\n 40\n0\n 40\n1\n"
              " 40\n1\n 41\n1\n 41\n1\n")},
      {"LightweightPolyline",
       [] {
         // Closed, so 70 is 1, and 90 counts 3 vertices. There are two bulges (0.5 and 0), so the
         // third vertex gets no 42. Only the first vertex's width entry is non-zero, and its 0.25
         // is written as 40; the all-zero entry writes nothing.
         Polyline p{plain(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0.5, 0}, true, false, {}};
         p.vertex_widths = {{{0, 0, 0}, 0, 0.25, 0}, {{1, 0, 0}, 0, 0, 0}};
         return p;
       },
       record("LWPOLYLINE",
              " 70\n1\n 90\n3\n 10\n0\n 20\n0\n 42\n0.5\n 40\n0.25\n 10\n1\n 20\n0\n 42\n0\n 10\n1\n 20\n1\n")},
      {"Polyline3d",
       [] {
         // The 3D flag makes a POLYLINE with 70 of 8 and VERTEX records, each repeating only the
         // layer, closed by SEQEND.
         return Polyline{plain(), {{0, 0, 1}, {1, 2, 3}}, {}, false, true, {}};
       },
       record("POLYLINE",
              " 66\n1\n 70\n8\n  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n 30\n1\n  0\nVERTEX\n  8\n0\n 10\n1\n 20\n2\n"
              " 30\n3\n  0\nSEQEND\n")},
      {"PolyMesh",
       [] {
         // A 1 by 2 mesh: 70 of 16, counts 71 of 1 and 72 of 2, and each VERTEX carries 70 of 32.
         return PolyMesh{plain(), 1, 2, {{0, 0, 0}, {1, 0, 0}}, false, true};
       },
       record("POLYLINE",
              " 70\n16\n 71\n1\n 72\n2\n 74\n1\n  0\nVERTEX\n 70\n32\n 10\n0\n 20\n0\n 30\n0\n"
              "  0\nVERTEX\n 70\n32\n 10\n1\n 20\n0\n 30\n0\n  0\nSEQEND\n")},
      {"PolyFaceCountsFirst",
       [] {
         // Counts 71 (3 vertices) and 72 (1 face) come before the common pairs. The vertices
         // follow as 10/20/30, then the face as 71/72/73, numbered from 1.
         return PolyFaceMesh{plain(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}}};
       },
       "  0\nPFACE\n 71\n3\n 72\n1\n" + kCommon +
           " 10\n0\n 20\n0\n 30\n0\n 10\n1\n 20\n0\n 30\n0\n 10\n0\n 20\n1\n 30\n0\n 71\n1\n 72\n2\n 73\n3\n"},
      {"Text",
       [] {
         // Rotation pi becomes 50 of 180. A horizontal alignment of 1 adds a second point,
         // 11/21/31, equal to the position.
         TextEntity t = plain_text({1, 2, 0}, "Hi", 2.5, std::numbers::pi);
         t.set_width_factor(0.8);
         t.alignment_h = 1;
         t.set_style_name("Mono");
         return t;
       },
       record("TEXT",
              " 10\n1\n 20\n2\n 30\n0\n 40\n2.5\n 50\n180\n  1\nHi\n 41\n0.8\n  7\nMono\n 72\n1\n 11\n1\n 21\n2\n"
              " 31\n0\n")},
      {"TextWithParagraphIsMText",
       [] {
         // A "\P" paragraph break makes the writer use MTEXT. In both MTEXT cases 71 equals (3 -
         // alignment_v) times 3 plus alignment_h plus 1: v 2 and h 0 give 4 here, and v 3 and h 2
         // give 3 below.
         TextEntity t = plain_text({0, 0, 0}, "a\\Pb", 1);
         t.alignment_v = 2;
         return t;
       },
       record("MTEXT", " 10\n0\n 20\n0\n 30\n0\n 40\n1\n 50\n0\n  1\na\\Pb\n 41\n0\n 71\n4\n")},
      {"MTextWithWidth",
       [] {
         // The UTF-8 character is written as its bytes. The pi/4 oblique angle becomes 51 of 45
         // and the width 41 of 20.
         TextEntity t = plain_text({0, 0, 0}, "\xE4\xB8\xAD", 1);
         t.reference_width = 20;
         t.alignment_h = 2;
         t.alignment_v = 3;
         t.set_oblique_angle(std::numbers::pi / 4);
         return t;
       },
       record("MTEXT",
              " 10\n0\n 20\n0\n 30\n0\n 40\n1\n 50\n0\n  1\n\xE4\xB8\xAD\n 51\n45\n 41\n20\n 71\n3\n")},
      {"InsertWithAttributes",
       [] {
         // Rotation pi/2 becomes 50 of 90. All three scales are written, 1s included. 66 of 1
         // announces the ATTRIB that follows with its value, position, height, tag and 70 of 0,
         // then SEQEND.
         BlockEntity b{plain(), "Door", {5, 0, 0}};
         b.rotation = std::numbers::pi / 2;
         b.scale_y = 2;
         b.attributes = {{"TAG", "V1", 0, {1, 1, 0}, 2.5}};
         return b;
       },
       record("INSERT",
              "  2\nDoor\n 10\n5\n 20\n0\n 30\n0\n 41\n1\n 42\n2\n 43\n1\n 50\n90\n 66\n1\n  0\nATTRIB\n  1\nV1\n"
              " 10\n1\n 20\n1\n 30\n0\n 40\n2.5\n  2\nTAG\n 70\n0\n  0\nSEQEND\n")},
      {"LinearDimensionWithRotation",
       [] {
         // A linear dimension writes the block name *D1, 70 of 32 (type 0 plus 32), the
         // measurement in 42, its two points in 13 and 14, and rotation pi/2 as 50 of 90.
         DimensionEntity d;
         d.props = plain();
         d.dimension_type = dimension::Linear{{0, 0, 0}, {10, 0, 0}};
         d.definition_point = {10, 5, 0};
         d.text_position = {5, 5, 0};
         d.rotation = std::numbers::pi / 2;
         d.actual_measurement = 10;
         d.text_override = "<>";
         return d;
       },
       record("DIMENSION",
              "  2\n*D1\n 10\n10\n 20\n5\n 30\n0\n 11\n5\n 21\n5\n 31\n0\n 70\n32\n 42\n10\n  1\n<>\n  3\nStandard\n"
              " 13\n0\n 23\n0\n 33\n0\n 14\n10\n 24\n0\n 34\n0\n 50\n90\n")},
      {"AngularDimension",
       [] {
         // The centre is (1, 2) and the definition point (1, 5), so the radius is 3. The leg at
         // angle 0 ends at (4, 2) in 13. The leg at pi/2 ends at (1, 5) in 14, with cos(pi/2)
         // leaving the x of 1.0000000000000002. 70 is 32 plus 5.
         DimensionEntity d;
         d.props = plain();
         d.dimension_type = dimension::Angular{{1, 2, 0}, 0, std::numbers::pi / 2};
         d.definition_point = d.text_position = {1, 5, 0};
         return d;
       },
       // Three points: the legs end on the dimension arc, through the definition point.
       record("DIMENSION",
              "  2\n*D1\n 10\n1\n 20\n5\n 30\n0\n 11\n1\n 21\n5\n 31\n0\n 70\n37\n  3\nStandard\n 13\n4\n 23\n2\n 33\n0\n"
              " 14\n1.0000000000000002\n 24\n5\n 34\n0\n 15\n1\n 25\n2\n 35\n0\n")},
      {"DiametricDimension",
       [] {
         // The point toward the text, (4, 2), lies 3 from the centre (1, 2); its mirror through
         // the centre, (-2, 2), goes in 10. 70 is 32 plus 3.
         DimensionEntity d;
         d.props = plain();
         d.dimension_type = dimension::Diametric{{1, 2, 0}, 3};
         d.definition_point = d.text_position = {4, 2, 0};
         return d;
       },
       // The two ends of the diameter, the one toward the text in 15.
       record("DIMENSION",
              "  2\n*D1\n 10\n-2\n 20\n2\n 30\n0\n 11\n4\n 21\n2\n 31\n0\n 70\n35\n  3\nStandard\n 15\n4\n 25\n2\n 35\n0\n"
              " 40\n0\n 50\n0\n")},
      {"OrdinateDimensionAlongY",
       [] {
         // Nothing sets the definition or text points, so 10 and 11 are zero. The two given points
         // go in 13 and 14, and 70 is 32 plus 6.
         DimensionEntity d;
         d.props = plain();
         d.dimension_type = dimension::Ordinate{{1, 2, 0}, {3, 4, 0}, dimension::Ordinate::Axis::Y};
         return d;
       },
       record("DIMENSION",
              "  2\n*D1\n 10\n0\n 20\n0\n 30\n0\n 11\n0\n 21\n0\n 31\n0\n 70\n38\n  3\nStandard\n 13\n1\n 23\n2\n 33\n0\n"
              " 14\n3\n 24\n4\n 34\n0\n 50\n0\n")},
      {"ArcLengthDimension",
       [] {
         // 70 is 32 plus 8. The radius 4 goes in 40, and the angles 0 and pi/2 in 50 of 0 and 51
         // of 90.
         DimensionEntity d;
         d.props = plain();
         d.dimension_type = dimension::ArcLength{{0, 0, 0}, 0, std::numbers::pi / 2, 4};
         return d;
       },
       record("DIMENSION",
              "  2\n*D1\n 10\n0\n 20\n0\n 30\n0\n 11\n0\n 21\n0\n 31\n0\n 70\n40\n  3\nStandard\n 15\n0\n 25\n0\n 40\n4\n"
              " 50\n0\n 51\n90\n")},
      {"JoggedDimension",
       [] {
         // 70 is 32 plus 4, with 0.75 in 52 and 2 in 41 alongside the centre and the point on the
         // circle.
         DimensionEntity d;
         d.props = plain();
         d.dimension_type = dimension::Jogged{{1, 1, 0}, 5, 0.75, 2};
         d.definition_point = d.text_position = {6, 1, 0};
         return d;
       },
       // A radius (4) of the large class: centre in 10, the point on the circle in 15.
       record("DIMENSION",
              "  2\n*D1\n 10\n1\n 20\n1\n 30\n0\n 11\n6\n 21\n1\n 31\n0\n 70\n36\n  3\nStandard\n 15\n6\n 25\n1\n 35\n0\n"
              " 52\n0.75\n 41\n2\n 50\n0\n")},
      {"Hatch",
       [] {
         // The pattern named "solid" gives 70 of 1. Its one three-vertex boundary is written as a
         // polyline loop, and the pi/4 angle becomes 52 of 45.
         Hatch h;
         h.props = plain();
         h.pattern_name = "solid";
         h.boundaries = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
         h.pattern_angle = std::numbers::pi / 4;
         return h;
       },
       record("HATCH",
              "  2\nsolid\n 70\n1\n 71\n0\n 91\n1\n 92\n6\n 72\n0\n 73\n1\n 93\n3\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 10\n1\n"
              " 20\n1\n 97\n0\n 75\n0\n 76\n1\n 52\n45\n 41\n1\n")},
      {"Mline",
       [] {
         return MlineEntity{plain(), {{0, 0, 0}, {2, 0, 0}}, 1.5, 2, "Wall"};
       },
       // 340: the object of the first style, the table having no style "Wall".
       record("MLINE", "  2\nWall\n340\n21\n 40\n1.5\n 70\n2\n 10\n0\n 20\n0\n 10\n2\n 20\n0\n")},
      {"Region",
       [] {
         // The outer loop's 2 points follow 90, and the one inner loop (92 of 1) follows.
         return RegionEntity{plain(), {{0, 0, 0}, {4, 0, 0}}, {{{1, 1, 0}}}};
       },
       record("REGION", " 90\n2\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n 92\n1\n 10\n1\n 20\n1\n")},
      {"Wipeout",
       [] {
         // The two points are written after 13/23 of (1, 1), and the true flag becomes 290 of 1.
         return WipeoutEntity{plain(), {{0, 0, 0}, {1, 1, 0}}, true};
       },
       record("WIPEOUT", " 13\n1\n 23\n1\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n290\n1\n")},
      {"Tolerance",
       [] {
         // The two first-row values go in 2 and 3, and the datum "A" in 4.
         return ToleranceEntity{plain(), {1, 1, 0}, 0, "{\\Fgdt;j}", {"0.1", "M"}, {"A"}};
       },
       record("TOLERANCE", " 10\n1\n 20\n1\n 30\n0\n 50\n0\n  1\n{\\Fgdt;j}\n  2\n0.1\n  3\nM\n  4\nA\n")},
      {"Underlay",
       [] {
         // The DWF type gives the DWFUNDERLAY record name. The scale 2 goes in 41, and the two
         // clip corners each in 11/21.
         return UnderlayEntity{plain(), "plan.dwf", UnderlayType::Dwf, {0, 0, 0}, 2, 0, {{0, 0, 0}, {5, 5, 0}}};
       },
       record("DWFUNDERLAY",
              "  1\nplan.dwf\n 10\n0\n 20\n0\n 30\n0\n 41\n2\n 50\n0\n 11\n0\n 21\n0\n 11\n5\n 21\n5\n")},
      {"Viewport",
       [] {
         // Width and height go in 40/41, id 2 in 69, the view height 60 in 45, the 100 circle
         // sides in 71, and the scale name in 1.
         ViewportEntity v;
         v.props = plain();
         v.id = 2;
         v.center = {100, 50, 0};
         v.width = 80;
         v.height = 60;
         v.view_height = 60;
         v.circle_sides = 100;
         v.standard_scale = "1:2";
         v.frozen_layers = {LayerId{}};
         return v;
       },
       record("VIEWPORT",
              " 10\n100\n 20\n50\n 30\n0\n 40\n80\n 41\n60\n 69\n2\n 12\n0\n 22\n0\n 32\n0\n 17\n0\n 27\n0\n 37\n0\n 45\n60\n"
              " 51\n0\n"
              " 68\n0\n 71\n100\n 90\n1\n 91\n0\n 46\n1\n  1\n1:2\n 70\n1\n"
              // The frozen layer (layer 0) by its LAYER record's handle.
              "331\nA\n")},
      {"AttDef",
       [] {
         // Rotation 0.5 rad becomes 28.64788975654116 degrees. Constant and preset give 70 of 10,
         // which is 2 plus 8.
         AttDefEntity a;
         a.props = plain();
         a.tag = "NO";
         a.prompt = "Number";
         a.default_value = "1";
         a.flags.constant = true;
         a.flags.preset = true;
         a.height = 2.5;
         a.rotation = 0.5;
         return a;
       },
       record("ATTDEF",
              " 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n 50\n28.64788975654116\n  1\n1\n  7\nStandard\n  2\nNO\n"
              "  3\nNumber\n 70\n10\n")},
      {"SolidTriangle",
       [] {
         // With no fourth point, 13/23/33 repeat the third. The thickness 2 goes in 39.
         return SolidEntity{plain(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, std::nullopt, 2};
       },
       record("SOLID",
              " 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n 13\n0\n 23\n1\n 33\n0\n"
              " 39\n2\n")},
      {"Face3d",
       [] {
         // The true flag makes the record a 3DFACE, with its given fourth point in 13/23/33 and no
         // thickness.
         return SolidEntity{plain(), {0, 0, 0}, {1, 0, 0}, {1, 1, 1}, Point3D{0, 1, 1}, 0, true};
       },
       record("3DFACE",
              " 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n1\n 22\n1\n 32\n1\n 13\n0\n 23\n1\n 33\n1\n")},
      {"MLeaderWithText",
       [] {
         MLeader m;
         m.props = plain();
         m.style.text_height = 2.5;
         m.style.arrow_size = 1;
         m.style.dogleg_length = 4;
         m.leaders = {{{0, 0, 0}, {{5, 5, 0}}}};
         TextEntity text = plain_text({6, 5, 0}, "Note", 2.5);
         m.content = MLeaderMText{text};
         return m;
       },
       // As other programs write it: the text and the leader in a context
       // block; the leader from its arrowhead to its landing.
       record("MULTILEADER",
              "270\n2\n300\nCONTEXT_DATA{\n 40\n1\n 10\n6\n 20\n5\n 30\n0\n 41\n2.5\n140\n1\n145\n0\n290\n1\n"
              "304\nNote\n 11\n0\n 21\n0\n 31\n1\n 12\n6\n 22\n5\n 32\n0\n 13\n1\n 23\n0\n 33\n0\n 42\n0\n"
              " 43\n0\n171\n7\n296\n0\n302\nLEADER{\n290\n1\n291\n0\n 10\n5\n 20\n5\n 30\n0\n 11\n0\n 21\n0\n"
              " 90\n0\n 40\n4\n304\nLEADER_LINE{\n 10\n0\n 20\n0\n 30\n0\n 91\n0\n305\n}\n303\n}\n301\n}\n"
              "170\n1\n291\n1\n 41\n4\n 42\n1\n172\n2\n")},
      {"Table",
       [] {
         // One row, two columns: the heights go in 140/141 and each column width in 142. Each cell
         // writes 176, its text and 281, which is 1 for B's true flag.
         TableEntity t;
         t.props = plain();
         t.position = {1, 2};
         t.rows = 1;
         t.cols = 2;
         t.cells = {{"A"}, {"B", true}};
         t.style.header_row_height = 8;
         t.style.data_row_height = 6;
         t.style.column_widths = {20, 30};
         return t;
       },
       record("TABLE",
              " 10\n1\n 20\n2\n 91\n1\n 92\n2\n  1\nStandard\n140\n8\n141\n6\n142\n20\n142\n30\n176\n1\n  1\nA\n"
              "281\n0\n176\n1\n  1\nB\n281\n1\n")},
  };
  return all;
}

// The parameter is an index into cases(), so each kind runs and reports as its own test.
class EntityRecords : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EntityRecords, WrittenByteForByte) {
  const EntityCase& c = cases()[GetParam()];
  Document doc;
  // A fresh document holding just this one entity, so the ENTITIES body has only its record.
  doc.add_entity(c.make());
  EXPECT_EQ(record_fields(section_body(written(doc), "ENTITIES")), c.expected) << c.name;
}

// Test names come from the case names, which are unique identifiers as gtest requires.
INSTANTIATE_TEST_SUITE_P(EachKind, EntityRecords, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const auto& info) { return std::string(cases()[info.param].name); });

// Other readers find a record's fields by its subclass markers (100): every
// record and sub-record opens with AcDbEntity, then the classes of its kind.
TEST(EntityRecords, SubclassMarkersOfEachKind) {
  const std::map<std::string, std::string> expected = {
      {"Line", "AcDbEntity AcDbLine"},
      {"Circle", "AcDbEntity AcDbCircle"},
      {"ArcInDegrees", "AcDbEntity AcDbCircle AcDbArc"},
      {"Point", "AcDbEntity AcDbPoint"},
      {"XLine", "AcDbEntity AcDbXline"},
      {"Ray", "AcDbEntity AcDbRay"},
      {"Ellipse", "AcDbEntity AcDbEllipse"},
      {"Spline", "AcDbEntity AcDbSpline"},
      {"LightweightPolyline", "AcDbEntity AcDbPolyline"},
      {"Polyline3d",
       "AcDbEntity AcDb3dPolyline AcDbEntity AcDbVertex AcDb3dPolylineVertex AcDbEntity AcDbVertex "
       "AcDb3dPolylineVertex AcDbEntity"},
      {"PolyMesh",
       "AcDbEntity AcDbPolygonMesh AcDbEntity AcDbVertex AcDbPolygonMeshVertex AcDbEntity AcDbVertex "
       "AcDbPolygonMeshVertex AcDbEntity"},
      {"PolyFaceCountsFirst", "AcDbEntity"},
      {"Text", "AcDbEntity AcDbText AcDbText"},
      {"TextWithParagraphIsMText", "AcDbEntity AcDbMText"},
      {"MTextWithWidth", "AcDbEntity AcDbMText"},
      {"InsertWithAttributes", "AcDbEntity AcDbBlockReference AcDbEntity AcDbText AcDbAttribute AcDbEntity"},
      {"LinearDimensionWithRotation", "AcDbEntity AcDbDimension AcDbAlignedDimension AcDbRotatedDimension"},
      {"AngularDimension", "AcDbEntity AcDbDimension AcDb3PointAngularDimension"},
      {"DiametricDimension", "AcDbEntity AcDbDimension AcDbDiametricDimension"},
      {"OrdinateDimensionAlongY", "AcDbEntity AcDbDimension AcDbOrdinateDimension"},
      {"ArcLengthDimension", "AcDbEntity AcDbDimension AcDbArcDimension"},
      {"JoggedDimension", "AcDbEntity AcDbDimension AcDbRadialDimensionLarge"},
      {"Hatch", "AcDbEntity AcDbHatch"},
      {"Mline", "AcDbEntity AcDbMline"},
      {"Region", "AcDbEntity AcDbModelerGeometry"},
      {"Wipeout", "AcDbEntity AcDbRasterImage"},
      {"Tolerance", "AcDbEntity AcDbFcf"},
      {"Underlay", "AcDbEntity AcDbUnderlayReference"},
      {"Viewport", "AcDbEntity AcDbViewport"},
      {"AttDef", "AcDbEntity AcDbText AcDbAttributeDefinition"},
      {"SolidTriangle", "AcDbEntity AcDbTrace"},
      {"Face3d", "AcDbEntity AcDbFace"},
      {"MLeaderWithText", "AcDbEntity AcDbMLeader"},
      {"Table", "AcDbEntity AcDbBlockReference"},
  };
  for (const EntityCase& c : cases()) {
    Document doc;
    doc.add_entity(c.make());
    const std::string body = section_body(written(doc), "ENTITIES");
    std::string markers;
    // Reads the body two lines at a time, code then value. Codes are right-aligned in three
    // columns, so a marker's code line is exactly "100" and never matches " 10".
    for (std::size_t at = 0; at < body.size();) {  // pair by pair: code line, value line
      const std::size_t code_end = body.find('\n', at);
      const std::size_t value_end = body.find('\n', code_end + 1);
      if (body.compare(at, code_end - at, "100") == 0)
        markers += (markers.empty() ? "" : " ") + body.substr(code_end + 1, value_end - code_end - 1);
      at = value_end + 1;
    }
    // A case with no entry here fails rather than passing unchecked.
    ASSERT_TRUE(expected.count(c.name)) << c.name;
    EXPECT_EQ(markers, expected.at(c.name)) << c.name;
  }
}

TEST(EntityRecords, EveryKindHasACase) {
  std::set<EntityKind> kinds;
  // Each case's kind is counted once. A kind added to EntityKind without a case here makes the
  // count fall short of kEntityKindCount.
  for (const EntityCase& c : cases()) kinds.insert(kind_of(c.make()));
  EXPECT_EQ(kinds.size(), kEntityKindCount);
}

}  // namespace

TEST(EntityProperties, LayerColourLineweightAndSpace) {
  Document doc;
  Layer walls;
  walls.id = Uuid::random_v4();
  // Written as its UTF-8 bytes: "W\xC3\xA4nde".
  walls.name = "Wände";
  doc.change_layers().add(walls);
  const LayoutId sheet = std::get<LayoutId>(doc.change_layouts().create("Sheet 1"));

  struct Case {
    Color color;
    Lineweight lineweight;
    Space space;
    std::string expected;
  };
  // ByBlock is 62 of 0. Lineweights are written in hundredths of a millimetre: 0.35 gives 35 and
  // 0.004 gives 0. rgb(255, 128, 1) is 255*65536 + 128*256 + 1 = 16744449 in 420, with 30 in 62.
  // Paper space adds 67 of 1 and the layout's name in 410.
  const std::vector<Case> cases = {
      {Color::by_block(), Lineweight::value(0.35), Space::model(), "  8\nW\xC3\xA4nde\n 62\n0\n370\n35\n"},
      {Color::aci(1), Lineweight::value(0.004), Space::model(), "  8\nW\xC3\xA4nde\n 62\n1\n370\n0\n"},
      {Color::rgb(255, 128, 1), Lineweight::by_layer(), Space::model(),
       "  8\nW\xC3\xA4nde\n 62\n30\n420\n16744449\n370\n-1\n"},
      {Color::by_layer(), Lineweight::by_layer(), Space::paper(sheet),
       "  8\nW\xC3\xA4nde\n 62\n256\n370\n-1\n 67\n1\n410\nSheet 1\n"},
  };
  for (const Case& c : cases) {
    Document one;
    one.change_layers().add(walls);
    // A copy of the layouts, so `sheet`, created in `doc`, names a layout in `one`.
    one.change_layouts() = doc.change_layouts();
    PointEntity p{plain(), {0, 0, 0}};
    p.props.layer = walls.id;
    p.props.color = c.color;
    p.props.lineweight = c.lineweight;
    p.props.space = c.space;
    one.add_entity(p);
    EXPECT_EQ(record_fields(section_body(written(one), "ENTITIES")),
              "  0\nPOINT\n" + c.expected + " 10\n0\n 20\n0\n 30\n0\n");
  }
}

TEST(EntityProperties, AnEntityOnAMissingLayerIsWrittenOnLayerZero) {
  Document doc;
  doc.add_entity(make::point({0, 0, 0}));  // its layer id names no layer
  // The first 20 bytes: type, layer "0" and the start of the colour pair.
  EXPECT_EQ(record_fields(section_body(written(doc), "ENTITIES")).substr(0, 20), "  0\nPOINT\n  8\n0\n 62\n");
}

namespace {

TEST(EntityRecordsForReaders, ALinearDimensionsRotationBelongsToTheAlignedClass) {
  // Readers take 50 as the dimension line's angle only inside the aligned
  // class: after the rotated class marker they read none, and measure a
  // vertical dimension along x (0).
  Document doc;
  // A vertical run from (0, 0) to (0, 40) rotated pi/2: 50 of 90 must come after the 13/14 points
  // and before the AcDbRotatedDimension marker.
  DimensionEntity d = make::dimension(dimension::Linear{{0, 0, 0}, {0, 40, 0}});
  d.props = plain();
  d.definition_point = {-10, 40, 0};
  d.text_position = {-10, 20, 0};
  d.rotation = std::numbers::pi / 2;
  doc.add_entity(d);
  const std::string body = section_body(written(doc), "ENTITIES");
  EXPECT_NE(body.find("100\nAcDbAlignedDimension\n 13\n0\n 23\n0\n 33\n0\n 14\n0\n 24\n40\n 34\n0\n 50\n90\n"
                      "100\nAcDbRotatedDimension\n"),
            std::string::npos)
      << body;
}

TEST(EntityRecordsForReaders, ATrueColourCarriesItsNearestIndexBesideIt) {
  const struct {
    Color color;
    const char* pairs;
  } cases[] = {
      {Color::rgb(0, 0, 250), " 62\n5\n420\n250\n"},
      {Color::rgb(250, 250, 10), " 62\n2\n420\n16448010\n"},
      {Color::rgb(0, 0, 0), " 62\n250\n420\n0\n"},
      {Color::aci(3), " 62\n3\n370\n"},
  };
  for (const auto& c : cases) {
    Document doc;
    Line line{plain(), {0, 0, 0}, {1, 1, 0}};
    line.props.color = c.color;
    doc.add_entity(line);
    const std::string body = section_body(written(doc), "ENTITIES");
    EXPECT_NE(body.find(c.pairs), std::string::npos) << body;
  }
}

}  // namespace
