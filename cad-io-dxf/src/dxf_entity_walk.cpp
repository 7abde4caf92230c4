// The walk over entity records: records that span several (POLYLINE with its
// VERTEX run, INSERT with its ATTRIB run), the properties every entity takes
// from its record, and the text styles that texts name.
#include "dxf_entity_records.h"
#include "dxf_read_context.h"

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
}

ReadEntity finish(EntityRecord entity, const Record& r, ReadContext& ctx) {
  apply_common(r, ctx, props(entity));
  ReadEntity read{std::move(entity), std::nullopt, false, {}};
  if (const Pair* handle = r.first(5)) read.file_handle = parse_hex_handle(handle->value);
  read.paper_space = r.int_or(67, 0) == 1;
  if (read.paper_space) read.layout_name = r.text_or(410, "");
  return read;
}

void complete_text_style(Document& doc, const EntityRecord& entity) {
  const auto* text = std::get_if<TextEntity>(&entity);
  if (!text || text->style_name == "Standard" || doc.tables().text_styles.find(text->style_name)) return;
  TextStyle style;
  style.name = text->style_name;
  style.font = "txt";
  style.height = 0.0;
  style.width_factor = 1.0;
  doc.tables().text_styles.add(std::move(style));
}

// Walks records in place: a record is the run of pairs from one code 0 to
// the next, found as the walk reaches it.
class RecordCursor {
 public:
  explicit RecordCursor(Pairs pairs) : pairs_(pairs) {
    while (at_ < pairs_.size() && pairs_[at_].code != 0) ++at_;
  }
  bool done() const { return at_ >= pairs_.size(); }
  std::string_view next_type() const { return done() ? std::string_view{} : pairs_[at_].value; }
  Record take() {
    std::size_t end = at_ + 1;
    while (end < pairs_.size() && pairs_[end].code != 0) ++end;
    const Record r(pairs_.subspan(at_, end - at_));
    at_ = end;
    return r;
  }

 private:
  Pairs pairs_;
  std::size_t at_ = 0;
};

}  // namespace

void read_entity_records(Pairs pairs, ReadContext& ctx, bool in_block,
                         std::vector<AttDefEntity>* attribute_definitions,
                         const std::function<void(ReadEntity&&)>& take) {
  RecordCursor records(pairs);
  // The records of one type that follow (VERTEX after POLYLINE, ATTRIB after
  // INSERT), and the SEQEND that closes them.
  const auto run_of = [&](std::string_view type) {
    std::vector<Record> run;
    while (records.next_type() == type) run.push_back(records.take());
    if (records.next_type() == "SEQEND") records.take();
    return run;
  };
  const auto hand_over = [&](EntityRecord entity, const Record& r) {
    ReadEntity read = finish(std::move(entity), r, ctx);
    complete_text_style(ctx.doc, read.entity);
    take(std::move(read));
  };
  while (!records.done()) {
    const Record r = records.take();
    const std::string_view type = r.type();
    if (!in_block && (type == "EOF" || type == "ENDSEC")) break;
    if (in_block && (type == "SEQEND" || type == "VERTEX" || type == "ENDSEC" || type == "BLOCK" || type == "EOF"))
      continue;
    if (type == "POLYLINE") {
      const std::vector<Record> vertices = run_of("VERTEX");
      hand_over(polyline_from(r, vertices), r);
      continue;
    }
    if (type == "ATTDEF" && in_block) {
      if (attribute_definitions) attribute_definitions->push_back(attdef_from(r));
      continue;
    }
    ConvertedRecord converted = convert_record(r);
    if (!converted.known) {
      ctx.note_skipped(type);
      continue;
    }
    if (!converted.entity) continue;
    if (type == "INSERT" && !in_block) {
      auto& insert = std::get<BlockEntity>(*converted.entity);
      for (const Record& attrib : run_of("ATTRIB")) insert.attributes.push_back(attribute_from(attrib));
    }
    hand_over(std::move(*converted.entity), r);
  }
}

}  // namespace cad::dxf
