// The OBJECTS section: the root dictionary with the dictionaries it names,
// the named groups, the dictionaries of the file last read, one LAYOUT object with its plot
// settings per layout, one MLINESTYLE object per multiline style, and the
// clip record of each clipped block reference.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "dxf_pairs.h"
#include "dxf_writer_sections.h"

namespace cad::dxf {
namespace {

std::string_view media_name(PaperSize::Kind kind) {
  using K = PaperSize::Kind;
  switch (kind) {
    case K::A0: return "ISO_A0_(841.00_x_1189.00_MM)";
    case K::A1: return "ISO_A1_(594.00_x_841.00_MM)";
    case K::A2: return "ISO_A2_(420.00_x_594.00_MM)";
    case K::A3: return "ISO_A3_(297.00_x_420.00_MM)";
    case K::A4: return "ISO_A4_(210.00_x_297.00_MM)";
    case K::AnsiA: return "ANSI_A_(8.50_x_11.00_In)";
    case K::AnsiB: return "ANSI_B_(11.00_x_17.00_In)";
    case K::AnsiC: return "ANSI_C_(17.00_x_22.00_In)";
    case K::AnsiD: return "ANSI_D_(22.00_x_34.00_In)";
    case K::AnsiE: return "ANSI_E_(34.00_x_44.00_In)";
    default: return "UserDefinedMetric";
  }
}

// Plot paper units: inches for the ANSI media, millimetres for the rest.
bool metric_media(PaperSize::Kind kind) {
  using K = PaperSize::Kind;
  return kind != K::AnsiA && kind != K::AnsiB && kind != K::AnsiC && kind != K::AnsiD && kind != K::AnsiE;
}

void open_dictionary(WriteContext& ctx, std::uint64_t handle, std::uint64_t owner) {
  DxfOut& out = ctx.out;
  out.set_record("DICTIONARY");
  out.literal("  0\nDICTIONARY\n");
  out.hex(5, handle);
  out.hex(330, owner);
  out.literal("100\nAcDbDictionary\n");
}

void entry(DxfOut& out, std::string_view name, std::uint64_t handle) {
  out.text(3, name);
  out.hex(350, handle);
}

// The dictionaries of the file last read that are written back: not its root
// dictionary nor the dictionaries the root names, which this file has afresh,
// and only those that name something this file holds.
struct KeptDictionary {
  const DxfDictionary* read = nullptr;
  std::uint64_t handle = 0;  // in this file
  // Entry names with the handles, in this file, of what they name.
  std::vector<std::pair<std::string_view, std::uint64_t>> entries;
};

// The file last read's root dictionary: the one no other owns.
const DxfDictionary* root_dictionary_of(const DxfFileExtras& extras) {
  for (const DxfDictionary& dict : extras.dictionaries)
    if (dict.owner.value_or(0) == 0) return &dict;
  return nullptr;
}

std::vector<KeptDictionary> file_dictionaries(WriteContext& ctx) {
  std::vector<KeptDictionary> kept;
  if (!ctx.extras) return kept;
  const DxfFileExtras& extras = *ctx.extras;
  const DxfDictionary* root = root_dictionary_of(extras);
  std::vector<const DxfDictionary*> candidates;
  for (const DxfDictionary& dict : extras.dictionaries)
    if (&dict != root && !(root && dict.owner && *dict.owner == root->handle)) candidates.push_back(&dict);
  // A dictionary is written when one of its entries names a record of this
  // file or a dictionary written: left out one by one until none is empty.
  std::unordered_set<std::uint64_t> live;
  for (const DxfDictionary* dict : candidates) live.insert(dict->handle);
  const auto names_something = [&](const std::string& ref) {
    const auto handle = parse_hex_handle(ref);
    return handle && (live.count(*handle) || ctx.written_handle(*handle));
  };
  for (bool dropped = true; dropped;) {
    dropped = false;
    std::erase_if(candidates, [&](const DxfDictionary* dict) {
      const bool empty = std::none_of(dict->entries.begin(), dict->entries.end(),
                                      [&](const auto& entry) { return names_something(entry.second); });
      if (empty) live.erase(dict->handle), dropped = true;
      return empty;
    });
  }
  std::unordered_map<std::uint64_t, std::uint64_t> handles;
  for (const DxfDictionary* dict : candidates) {
    kept.emplace_back().handle = ctx.take_handle();
    handles.emplace(dict->handle, kept.back().handle);
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    kept[i].read = candidates[i];
    for (const auto& [name, ref] : candidates[i]->entries) {
      const auto handle = parse_hex_handle(ref);
      if (!handle) continue;
      if (const auto dict = handles.find(*handle); dict != handles.end())
        kept[i].entries.emplace_back(name, dict->second);
      else if (const auto written = ctx.written_handle(*handle)) kept[i].entries.emplace_back(name, *written);
    }
  }
  return kept;
}

// The file last read's dictionary that its root dictionary names `name`.
const DxfDictionary* root_named(const DxfFileExtras* extras, std::string_view name) {
  if (!extras) return nullptr;
  const DxfDictionary* root = root_dictionary_of(*extras);
  if (!root) return nullptr;
  for (const auto& [entry_name, ref] : root->entries)
    if (entry_name == name)
      if (const auto handle = parse_hex_handle(ref))
        for (const DxfDictionary& dict : extras->dictionaries)
          if (dict.handle == *handle) return &dict;
  return nullptr;
}

// Readers give every layer the plot style "Normal" of this dictionary, which
// names a placeholder and has it as its default.
void write_plot_style_names(WriteContext& ctx, std::uint64_t handle) {
  DxfOut& out = ctx.out;
  const std::uint64_t normal = ctx.take_handle();
  out.set_record("ACDBDICTIONARYWDFLT");
  out.literal("  0\nACDBDICTIONARYWDFLT\n");
  out.hex(5, handle);
  out.hex(330, ctx.root_dictionary);
  out.literal("100\nAcDbDictionary\n281\n1\n");
  entry(out, "Normal", normal);
  out.literal("100\nAcDbDictionaryWithDefault\n");
  out.hex(340, normal);
  out.literal("  0\nACDBPLACEHOLDER\n");
  out.hex(5, normal);
  out.hex(330, handle);
}

// The named groups: their dictionary with one GROUP object per group, which
// names its members by the handles they were written with. A member no longer
// in the drawing is left out.
void write_groups(WriteContext& ctx, std::uint64_t dictionary) {
  DxfOut& out = ctx.out;
  const auto& groups = ctx.doc.groups().records();
  std::vector<std::uint64_t> handles;
  open_dictionary(ctx, dictionary, ctx.root_dictionary);
  for (const EntityGroup& group : groups) entry(out, group.name, handles.emplace_back(ctx.take_handle()));
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const EntityGroup& group = groups[i];
    out.set_record("GROUP", nullptr, group.name);
    out.literal("  0\nGROUP\n");
    out.hex(5, handles[i]);
    out.hex(330, dictionary);
    out.literal("100\nAcDbGroup\n");
    out.text(300, group.description);
    out.literal(" 70\n0\n");
    out.flag(71, group.selectable);
    for (const EntityId& member : group.members) {
      const auto written = ctx.group_member_handles.find(member);
      if (written != ctx.group_member_handles.end() && written->second) out.hex(340, written->second);
    }
  }
}

// The key of the model layout in the layout dictionary: readers find model
// space by that name.
std::string_view layout_key(const Layout& layout) {
  if (layout.is_model) return "Model";
  return layout.name;
}

// The root dictionary names every entry of the drawing's named-object list:
// the layouts and multiline styles with their objects, an empty dictionary for
// the others, and the dictionaries kept from the file last read, which hang
// from one dictionary of their own, with the entries that name what this
// file holds.
void write_dictionaries(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  std::vector<std::string> names = ctx.doc.tables().named_objects;
  for (const char* required : {"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE"})
    if (std::find(names.begin(), names.end(), required) == names.end()) names.emplace_back(required);
  const std::vector<KeptDictionary> kept = file_dictionaries(ctx);

  // The other dictionaries the root names: each with the entries of the file
  // last read's dictionary of that name that name what this file holds.
  std::vector<std::pair<std::uint64_t, const DxfDictionary*>> others;
  std::uint64_t plot_styles = 0, groups = 0;
  open_dictionary(ctx, ctx.root_dictionary, 0);
  for (const std::string& name : names) {
    if (name == "ACAD_LAYOUT") entry(out, name, ctx.layout_dictionary);
    else if (name == "ACAD_GROUP" && !groups) entry(out, name, groups = ctx.take_handle());
    else if (name == "ACAD_MLINESTYLE") entry(out, name, ctx.mline_style_dictionary);
    else if (name == "ACAD_PLOTSTYLENAME" && !plot_styles) entry(out, name, plot_styles = ctx.take_handle());
    else {
      const DxfDictionary* read = root_named(ctx.extras, name);
      others.emplace_back(ctx.take_handle(), read);
      if (read) ctx.kept.dictionaries.emplace(read->handle, others.back().first);
      entry(out, name, others.back().first);
    }
  }
  std::uint64_t holder = 0;
  if (!kept.empty()) entry(out, kFileDictionariesKey, holder = ctx.take_handle());

  open_dictionary(ctx, ctx.layout_dictionary, ctx.root_dictionary);
  for (const LayoutSpace& space : ctx.spaces)
    if (space.layout) entry(out, layout_key(*space.layout), space.layout_object);
  open_dictionary(ctx, ctx.mline_style_dictionary, ctx.root_dictionary);
  std::size_t style = 0;
  const auto& style_handles = ctx.reserve_mline_style_handles();
  for (const MlineStyle& s : ctx.doc.tables().mline_styles.records()) entry(out, s.name, style_handles[style++]);
  write_groups(ctx, groups);
  for (const auto& [handle, read] : others) {
    open_dictionary(ctx, handle, ctx.root_dictionary);
    if (!read) continue;
    for (const auto& [name, ref] : read->entries)
      if (const auto file_handle = parse_hex_handle(ref))
        if (const auto written = ctx.kept.by_file_handle.find(*file_handle); written != ctx.kept.by_file_handle.end())
          entry(out, name, written->second);
  }
  if (plot_styles) write_plot_style_names(ctx, plot_styles);

  if (holder) {
    open_dictionary(ctx, holder, ctx.root_dictionary);
    for (std::size_t i = 0; i < kept.size(); ++i) entry(out, fmt::format("D{}", i), kept[i].handle);
    for (const KeptDictionary& dict : kept) {
      open_dictionary(ctx, dict.handle, holder);
      for (const auto& [name, handle] : dict.entries) entry(out, name, handle);
    }
  }
}

// A multiline style as an object, with the values of its table record.
void write_mline_style_object(WriteContext& ctx, const MlineStyle& s, std::uint64_t handle) {
  DxfOut& out = ctx.out;
  out.set_record("MLINESTYLE", nullptr, s.name);
  out.literal("  0\nMLINESTYLE\n");
  out.hex(5, handle);
  out.hex(330, ctx.mline_style_dictionary);
  out.literal("100\nAcDbMlineStyle\n");
  out.text(2, s.name);
  out.integer(70, s.flags);
  out.text(3, s.description);
  out.integer(62, s.fill_color);
  out.real(51, s.start_angle);
  out.real(52, s.end_angle);
  out.integer(71, static_cast<std::int64_t>(s.elements.size()));
  write_mline_style_elements(out, s);
}

void write_layout_object(WriteContext& ctx, const LayoutSpace& space) {
  DxfOut& out = ctx.out;
  const Layout& layout = *space.layout;
  const PageSetup& setup = layout.page_setup;
  const Margins& m = setup.margins;
  const auto [width, height] = oriented_paper(setup);
  out.set_record("LAYOUT", nullptr, layout.name);
  out.literal("  0\nLAYOUT\n");
  out.hex(5, space.layout_object);
  out.hex(330, ctx.layout_dictionary);
  out.literal("100\nAcDbPlotSettings\n");
  out.raw_pair(1, media_name(setup.paper.kind));
  out.literal("  2\n\n  4\n\n");
  out.raw_pair(6, "0");
  out.real(40, 0.0);
  out.real(41, 0.0);
  out.real(42, m.left);
  out.real(43, m.bottom);
  out.real(44, width);
  out.real(45, height);
  out.real(46, m.right);
  out.real(47, m.top);
  out.real(48, setup.plot_scale);
  out.literal(" 49\n1\n");
  out.real(140, m.left);
  out.real(141, m.bottom);
  out.real(142, width + m.left);
  out.real(143, height + m.bottom);
  out.literal(" 70\n0\n");
  out.flag(72, metric_media(setup.paper.kind));
  out.literal(" 73\n0\n100\nAcDbLayout\n");
  out.text(1, layout.name);
  out.literal(" 70\n1\n");
  out.integer(71, layout.tab_order);
  out.literal(
      " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n420.0\n 21\n297.0\n 31\n0.0\n 12\n0.0\n 22\n0.0\n 32\n0.0\n 14\n0.0\n"
      " 24\n0.0\n 34\n0.0\n 15\n420.0\n 25\n297.0\n 35\n0.0\n146\n0.0\n 76\n0\n");
  // The block record of the layout's block.
  out.hex(330, space.block_record);
}

}  // namespace

// Each clipped reference's extension dictionary with its one clip record.
void write_reference_clips(WriteContext& ctx) {
  DxfOut& out = ctx.out;
  for (const ReferenceClipRecord& clip : ctx.reference_clips) {
    open_dictionary(ctx, clip.dictionary, clip.reference);
    out.literal("280\n1\n");
    out.text(3, kReferenceClipEntry);
    out.hex(360, clip.xrecord);
    out.set_record("XRECORD");
    out.literal("  0\nXRECORD\n");
    out.hex(5, clip.xrecord);
    out.literal("102\n{ACAD_REACTORS\n");
    out.hex(330, clip.dictionary);
    out.literal("102\n}\n");
    out.hex(330, clip.dictionary);
    out.literal("100\nAcDbXrecord\n280\n1\n");
    out.flag(290, clip.inverted);
    out.flag(291, clip.switched_off);
    for (const Point3D& p : clip.boundary) out.point(10, p);
  }
}

void write_objects(WriteContext& ctx) {
  ctx.out.literal("  0\nSECTION\n  2\nOBJECTS\n");
  write_dictionaries(ctx);
  // In the order of the layout list.
  std::vector<const LayoutSpace*> layouts(ctx.doc.layouts().layouts().size());
  for (const LayoutSpace& space : ctx.spaces)
    if (space.layout) layouts[&*space.layout - ctx.doc.layouts().layouts().data()] = &space;
  for (const LayoutSpace* space : layouts) write_layout_object(ctx, *space);
  std::size_t i = 0;
  for (const MlineStyle& style : ctx.doc.tables().mline_styles.records())
    write_mline_style_object(ctx, style, ctx.mline_style_handles[i++]);
  write_reference_clips(ctx);
  write_kept_objects(ctx);
  ctx.out.literal("  0\nENDSEC\n");
}

}  // namespace cad::dxf
