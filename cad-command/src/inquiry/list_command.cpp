/*
 * Builds the LIST report. list_entity writes one entity's common properties (type, layer, colour,
 * linetype), then kind_lines adds geometry lines for the kinds it knows, then the bounding box
 * when the store has one. ListCommand gathers distinct ids from picks and from a "sel:"
 * preselection into picked_. Enter or a right click joins one report per id and finishes.
 */
#include "inquiry/list_command.h"

#include <algorithm>
#include <numbers>

#include <fmt/format.h>

#include "cad/core/current_properties.h"
#include "cad/core/drawn_text.h"
#include "cad/core/linetype_names.h"
#include "cad/geom/dimension_value.h"
#include "cad/geom/measure.h"
#include "cad/geom/pick.h"
#include "inquiry/area_command.h"
#include "settings/layer_command.h"
#include "cad/geom/angles.h"
#include "missed_pick.h"

namespace cad::inquiry {
namespace {

using settings::fixed;

using geom::degrees;
// Only x and y are shown, each to four decimals; the z of the Point3D is dropped.
std::string xy(const Point3D& p) { return "(" + fixed(p.x, 4) + "," + fixed(p.y, 4) + ")"; }
const char* yes_no(bool value) { return value ? "是" : "否"; }

// The kind name of a dimension, as its display record names it.
const char* dimension_kind_name(const DimensionType& type) {
  static constexpr const char* kNames[] = {"Linear", "Aligned", "Angular", "Radial",
                                           "Diametric", "Ordinate", "ArcLength", "Jogged"};
  // The index is the variant's alternative index, so the names must follow the order of
  // DimensionType's alternatives.
  return kNames[type.index()];
}

std::string kind_lines(const Document& doc, const EntityRecord& e) {
  if (const auto* l = entity_if<Line>(e)) {
    // The length is measured in 3D, so a line whose ends differ in z reports more than its xy ends
    // suggest.
    const double length = std::hypot(l->end.x - l->start.x, l->end.y - l->start.y, l->end.z - l->start.z);
    return fmt::format("\n  起点: {}  终点: {}\n  长度: {}", xy(l->start), xy(l->end), fixed(length, 4));
  }
  if (const auto* c = entity_if<Circle>(e))
    return fmt::format("\n  圆心: {}  半径: {}  面积: {}  周长: {}", xy(c->center), fixed(c->radius, 4),
                       fixed(std::numbers::pi * c->radius * c->radius, 4), fixed(2 * std::numbers::pi * c->radius, 4));
  if (const auto* a = entity_if<Arc>(e))
    return fmt::format("\n  圆心: {}  半径: {}\n  起始角: {}°  终止角: {}°", xy(a->center), fixed(a->radius, 4),
                       fixed(degrees(a->start_angle), 2), fixed(degrees(a->end_angle), 2));
  if (const auto* p = entity_if<Polyline>(e))
    return fmt::format("\n  顶点数: {}  闭合: {}  长度: {}  宽度数据: {}", p->vertices.size(), yes_no(p->closed),
                       fixed(geom::polyline_length(*p), 4), p->vertex_widths.empty() ? "无" : "有");
  if (const auto* t = entity_if<TextEntity>(e))
    return fmt::format("\n  内容: \"{}\"  高度: {}  插入: {}", drawn_text(t->text), fixed(t->height, 4), xy(t->position));
  if (const auto* b = entity_if<BlockEntity>(e))
    return fmt::format("\n  块名: {}  插入点: {}  比例: ({},{})  旋转: {}°", b->name, xy(b->insert_point),
                       fixed(b->scale_x, 4), fixed(b->scale_y, 4), fixed(degrees(b->rotation), 2));
  if (const auto* h = entity_if<Hatch>(e))
    return fmt::format("\n  图案: {}  比例: {}  角度: {}°  关联: {}  边界数: {}", h->pattern_name,
                       fixed(h->pattern_scale, 4), fixed(degrees(h->pattern_angle), 2), yes_no(h->associative),
                       h->boundaries.size());
  if (const auto* d = entity_if<DimensionEntity>(e))
    return fmt::format("\n  标注类型: {}  样式: {}\n  标注文字: {}", dimension_kind_name(d->dimension_type), d->style_name,
                       geom::dimension_text(*d, geom::dimension_decimals(doc.sysvars())));
  if (const auto* w = entity_if<WipeoutEntity>(e))
    return fmt::format("\n  顶点数: {}  边框: {}", w->boundary.size(), yes_no(w->draw_frame));
  // Other kinds add no geometry lines; they keep only the common header and the box.
  return {};
}

}  // namespace

std::string list_entity(const Document& doc, const EntityId& id) {
  const EntityRecord* e = doc.get_entity(id);
  if (!e) return fmt::format("LIST {}: (不存在)", id.to_string());
  const EntityProperties& p = props(*e);
  // A layer id that no longer resolves is shown as layer "0".
  const Layer* layer = doc.layers().find_by_id(p.layer);
  std::string out = fmt::format("LIST {}\n  类型: {}\n  图层: {}\n  颜色: {}\n  线型: {}", id.to_string(),
                                entity_kind_name(kind_of(*e)), layer ? layer->name : "0",
                                settings::color_text(p.color),
                                p.linetype == Linetype::Named ? linetype_name_of(p) : std::string(linetype_name(p.linetype)));
  out += kind_lines(doc, *e);
  // The box line is added only when the store holds a box for the id.
  if (const auto box = doc.store().box_of(id))
    out += fmt::format("\n  包围盒: ({},{})-({},{})", fixed(box->min.x, 4), fixed(box->min.y, 4), fixed(box->max.x, 4),
                       fixed(box->max.y, 4));
  return out;
}

std::optional<CommandPrompt> ListCommand::current_prompt() const {
  if (picked_.empty()) return asking({"LIST: 选择对象（回车列出）:", {}, true, true, false});
  return asking({fmt::format("LIST: 已选 {}（回车列出）:", picked_.size()), {}, true, true, false});
}

bool ListCommand::use_preselection(std::string_view text) {
  for (const EntityId& id : preselected_ids(text))
    if (std::find(picked_.begin(), picked_.end(), id) == picked_.end()) picked_.push_back(id);
  // Answers true whenever anything is picked, including picks that were there before this text.
  return !picked_.empty();
}

StepOutcome ListCommand::take_point(Point2D point, Document& doc) {
  const auto id = geom::pick_edit_entity(doc, point);
  // A miss reports under the command's name and keeps the selection prompt.
  if (!id) return missed_pick(command_name());
  if (std::find(picked_.begin(), picked_.end(), *id) == picked_.end()) picked_.push_back(*id);
  return StepOutcome::proceed();
}

StepOutcome ListCommand::take_text(std::string_view text, Document& doc) {
  // Non-empty text is handed back as ignored; only an empty answer produces the listing.
  if (!text.empty()) return StepOutcome::ignored();
  if (picked_.empty()) return StepOutcome::notice("LIST: 未选择对象");
  std::string report;
  // The separator goes before every report except the first.
  for (std::size_t i = 0; i < picked_.size(); ++i) report += (i ? "\n\n---\n" : "") + list_entity(doc, picked_[i]);
  return finish(StepOutcome::notice(std::move(report)));
}

}  // namespace cad::inquiry
