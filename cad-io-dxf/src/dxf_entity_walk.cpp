// The walk over entity records: records that span several (POLYLINE with its
// VERTEX run, INSERT with its ATTRIB run), the properties every entity takes
// from its record, and the text styles that texts name.
#include "cad/core/entity_validity.h"
#include "dxf_entity_records.h"
#include "dxf_kept_entities.h"
#include "dxf_ocs.h"
#include "dxf_read_context.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "cad/core/linetype_names.h"

namespace cad::dxf {
namespace {

void apply_common(const Record& r, ReadContext& ctx, EntityProperties& props) {
  const std::string layer(trim_unicode(r.text_or(8, "0")));
  const auto found = ctx.layer_ids.find(layer);
  props.layer = found != ctx.layer_ids.end() ? found->second : LayerId{};
  if (const auto color = r.int_of(62)) {
    if (*color == 0) props.color = Color::by_block();
    else if (*color == 256) props.color = Color::by_layer();
    else if (*color >= 1 && *color <= 255) props.color = Color::aci(static_cast<std::uint8_t>(*color));
  }
  // A true colour travels beside its nearest index colour and wins over it.
  if (const auto rgb = r.int_of(420); rgb && *rgb >= 0)
    props.color = Color::rgb((*rgb >> 16) & 0xFF, (*rgb >> 8) & 0xFF, *rgb & 0xFF);
  if (const auto weight = r.int_of(370))
    props.lineweight = *weight < 0 ? Lineweight::by_layer() : Lineweight::value(*weight / 100.0);
  // Linetype, its scale and visibility, which most records leave out: one
  // walk over the pairs finds the first of each.
  const Pair* linetype = nullptr;
  const Pair* scale = nullptr;
  const Pair* invisible = nullptr;
  for (const Pair& pair : r.body()) {
    if (pair.code == 6 && !linetype) linetype = &pair;
    else if (pair.code == 48 && !scale) scale = &pair;
    else if (pair.code == 60 && !invisible) invisible = &pair;
  }
  if (linetype) set_linetype_by_name(props, trim_unicode(unescape(linetype->value)));
  if (const auto value = scale ? parse_real_value(scale->value) : std::nullopt; value && std::isfinite(*value) && *value > 0)
    props.linetype_scale = *value;
  if (const auto value = invisible ? parse_int32(invisible->value) : std::nullopt) props.visible = *value != 1;
}

ReadPlacement placement_of(const Record& r) {
  ReadPlacement placement;
  if (const Pair* handle = r.first(5)) placement.file_handle = parse_hex_handle(handle->value);
  placement.paper_space = r.int_or(67, 0) == 1;
  if (placement.paper_space) placement.layout_name = r.text_or(410, "");
  // Other programs name a viewport's frozen layers by handle (331, or 341
  // in some files); this one's earlier files by id in 341, which the record
  // itself reads.
  if (r.type() == "VIEWPORT")
    for (const Pair& p : r.body())
      if (p.code == 331 || (p.code == 341 && !Uuid::parse(p.value)))
        if (const auto h = parse_hex_handle(p.value)) placement.frozen_layer_handles.push_back(*h);
  return placement;
}

void complete_text_style(Document& doc, const EntityRecord& entity) {
  const auto* text = entity_if<TextEntity>(entity);
  if (!text || text->style_name() == "Standard" || doc.tables().text_styles.find(text->style_name())) return;
  TextStyle style;
  style.name = text->style_name();
  style.font = "txt";
  style.height = 0.0;
  style.width_factor = 1.0;
  DocumentLoading(doc).tables().text_styles.add(std::move(style));
}

// The entity handed over last in each place a walk puts entities: a block's
// members, or model space or the paper space of a named layout among the
// drawn entities. A kept record follows it.
class LastInPlace {
 public:
  LastInPlace(bool in_block, std::string_view block) : in_block_(in_block), block_(block) {}
  // Whether an entity with this placement is a member of the block walked.
  bool member(bool paper_space, std::string_view layout_name) const {
    return !block_.empty() && !(!in_block_ && paper_space && !layout_name.empty());
  }
  std::optional<EntityId>& slot(bool paper_space, std::string_view layout_name) {
    if (member(paper_space, layout_name)) return members_;
    if (!paper_space) return model_;
    if (layout_name.empty()) return paper_;
    return named_paper_[std::string(layout_name)];
  }

 private:
  bool in_block_;
  std::string_view block_;
  std::optional<EntityId> members_, model_, paper_;
  std::unordered_map<std::string, std::optional<EntityId>> named_paper_;
};

}  // namespace

void read_entity_records(RecordSource& records, ReadContext& ctx, bool in_block, std::string_view block,
                         const std::function<void(EntityRecord&&, ReadPlacement&&)>& take) {
  LastInPlace last_in_place(in_block, block);
  const auto keep = [&](const Record& r) {
    DxfKeptEntity kept = kept_entity_from(r);
    if (last_in_place.member(kept.paper_space, kept.layout_name)) kept.block = std::string(block);
    kept.after = last_in_place.slot(kept.paper_space, kept.layout_name);
    ctx.extras.kept_entities.push_back(std::move(kept));
  };
  std::vector<RecordRange> run;
  // The records of one type that follow (VERTEX after POLYLINE, ATTRIB after
  // INSERT), and the SEQEND that closes them.
  const auto take_run = [&](std::string_view type) {
    while (records.next_type() == type) run.push_back(records.take());
    if (records.next_type() == "SEQEND") records.take();
  };
  const auto hand_over = [&](EntityRecord&& entity, const Record& r) {
    if (entity_fault(entity)) {
      ctx.note_refused(r.type());
      return;
    }
    place_in_world(entity, r);
    apply_common(r, ctx, props(entity));
    complete_text_style(ctx.doc, entity);
    ReadPlacement placement = placement_of(r);
    if (auto* hatch = entity_if<Hatch>(entity)) {
      if (hatch->associative) placement.boundary_handles = hatch_boundary_handles(r);
      // Only the objects a file names can be followed.
      hatch->associative = !placement.boundary_handles.empty();
    }
    last_in_place.slot(placement.paper_space, placement.layout_name) = id_of(entity);
    take(std::move(entity), std::move(placement));
  };
  std::vector<Record> members;
  while (!records.done()) {
    records.begin_group();
    const RecordRange head = records.take();
    const std::string_view type = records.record(head).type();  // a view into the file text
    if (!in_block && (type == "EOF" || type == "ENDSEC")) break;
    if (in_block && (type == "SEQEND" || type == "VERTEX" || type == "ENDSEC" || type == "BLOCK" || type == "EOF"))
      continue;
    run.clear();
    if (type == "POLYLINE") take_run("VERTEX");
    else if (type == "INSERT") take_run("ATTRIB");
    // The group is complete: only now are views of its pairs stable.
    const Record r = records.record(head);
    members.clear();
    for (const RecordRange& range : run) members.push_back(records.record(range));

    if (type == "POLYLINE") {
      hand_over(polyline_from(r, members), r);
      continue;
    }
    ConvertedRecord converted = convert_record(r);
    if (!converted.known) {
      if (is_kept_entity_type(type)) keep(r);
      else ctx.note_skipped(type);
      continue;
    }
    if (!converted.entity) {
      // A dimension between coincident points has no direction to draw in.
      if (type == "DIMENSION") ctx.note_refused(type);
      continue;
    }
    if (type == "INSERT") {
      auto& insert = entity_as<BlockEntity>(*converted.entity);
      for (const Record& attrib : members) {
        insert.attributes.push_back(attribute_from(attrib));
        place_in_world(insert.attributes.back(), attrib);
      }
    }
    hand_over(std::move(*converted.entity), r);
  }
}

}  // namespace cad::dxf
