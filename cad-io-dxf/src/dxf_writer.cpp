// The DXF writer's entry point: builds the whole text section by section in
// one buffer and refuses the file when any value could not be written.
#include "cad/io_dxf/dxf_writer.h"

#include <new>
#include <stdexcept>

#include "dxf_writer_sections.h"

namespace cad::dxf {

WriteContext::WriteContext(const Document& d, const DxfFileExtras* e) : doc(d), extras(e) {
  for (const Layer& layer : doc.layers().records()) layers_by_id.emplace(layer.id, &layer);
  out.set_document(&doc);
}

std::string_view WriteContext::layer_name(const LayerId& id) const {
  const auto it = layers_by_id.find(id);
  return it == layers_by_id.end() ? std::string_view("0") : std::string_view(it->second->name);
}

int color_number(const Color& color) {
  switch (color.kind) {
    case Color::Kind::ByLayer: return 256;
    case Color::Kind::ByBlock: return 0;
    case Color::Kind::Aci: return color.aci_index();
    case Color::Kind::Rgb: return 7;
  }
  return 256;
}

void write_true_color(DxfOut& out, const Color& color) {
  if (color.kind != Color::Kind::Rgb) return;
  out.integer(420, (std::int64_t{color.r} << 16) | (std::int64_t{color.g} << 8) | color.b);
}

std::pair<double, double> oriented_paper(const PageSetup& setup) {
  auto [w, h] = setup.paper.size_mm();
  // A custom size is kept as the file gave it, already oriented.
  if (setup.orientation == Orientation::Landscape && setup.paper.kind != PaperSize::Kind::Custom) std::swap(w, h);
  return {w, h};
}

WriteResult write_dxf_document(const Document& doc, const DxfFileExtras* extras) {
  try {
    WriteContext ctx(doc, extras);
    // A first guess at the size saves most regrowth of a large text.
    ctx.out.buffer().reserve(16384 + doc.entity_count() * 160);
    write_header(ctx);
    write_tables(ctx);
    write_blocks(ctx);
    write_entities(ctx);
    write_objects(ctx);
    ctx.out.literal("  0\nEOF\n");
    if (ctx.out.fault()) return WriteError{*ctx.out.fault()};
    return std::move(ctx.out.buffer());
  } catch (const std::bad_alloc&) {
    return WriteError{"out of memory"};
  } catch (const std::length_error&) {
    return WriteError{"the drawing is too large for one text"};
  }
}

}  // namespace cad::dxf
