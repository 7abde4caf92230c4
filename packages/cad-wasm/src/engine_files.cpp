// Engine operations that read and write drawings: display records and lists,
// DXF load and save, DWG load, write-block.
#include "cad/engine/argument_json.h"
#include "cad/engine/display/display_lists.h"
#include "cad/engine/engine.h"
#include "cad/engine/file_answers.h"
#include "cad/io_dwg/dwg_reader.h"
#include "cad/io_dxf/dxf_code_page.h"
#include "cad/io_dxf/dxf_writer.h"
#include "cad/io_dxf/dxf_writer_wblock.h"

namespace cad {

// The display lookups below hand the drawing to the display module, and ids arrive as JSON text.
std::string Engine::entity_json(const std::string& id) const { return display::entity_json(drawing_, id); }

std::string Engine::entities_json(const std::string& ids_json) const {
  return display::entities_json(drawing_, ids_from_json(ids_json));
}

std::string Engine::merged_entities_json(const std::string& ids_json) const {
  return display::merged_entities_json(drawing_, ids_from_json(ids_json));
}

std::string Engine::display_list() const { return display::display_list_json(drawing_); }

std::vector<std::uint8_t> Engine::display_list_binary() const { return display::display_list_binary(drawing_); }

std::vector<std::uint8_t> Engine::display_list_binary_fast() const {
  return display::display_list_binary_fast(drawing_);
}

std::size_t Engine::display_record_count() const { return display::display_record_count(drawing_); }

// `since` is the version the page last saw, and the display module builds the delta from it.
std::string Engine::display_list_delta(std::uint64_t since) { return display::display_list_delta(drawing_, since); }

std::vector<std::uint8_t> Engine::display_list_delta_binary(std::uint64_t since) {
  return display::display_list_delta_binary(drawing_, since);
}

// Whole text is wrapped as a text source so both overloads share one loading path.
std::string Engine::load_dxf(std::string_view text) {
  dxf::WholeText source(text);
  return load_dxf(source);
}

std::string Engine::load_dxf(dxf::TextSource& text) {
  // A file that fails to load leaves everything as it was, the command and
  // selection included.
  dxf::LoadResult result = dxf::load_dxf(drawing_, text, [this] { forget_drawing_state(); });
  // Extras are kept only from a load that succeeded, so a failed load leaves the previous ones in
  // place for saving and for click messages.
  if (result.ok) last_load_extras_ = std::move(result.extras);
  return load_answer_json(result);
}

std::string Engine::load_dwg_bytes(std::span<const std::uint8_t> bytes, bool merge) {
  // A merge keeps the drawing, its command and selection; a replacement
  // drops them as clear does, and only once the file has been read.
  const dwg::DwgLoadResult result = dwg::load_dwg(
      drawing_, bytes, merge,
      [this] {
        // The extras of an earlier DXF load are dropped with the drawing state, so a saved DWG
        // replacement carries none of them.
        forget_drawing_state();
        last_load_extras_ = {};
      },
      [this](const std::string& line) { log_.info(line); });
  return load_answer_json(result);
}

std::string Engine::save_dxf_to_string() const {
  // The extras of the last DXF load are passed along with the document.
  auto written = dxf::save_dxf_to_string(drawing_.doc(), &last_load_extras_);
  // A write error is thrown to the page as an `EngineError` rather than answered as JSON.
  if (auto* error = std::get_if<dxf::WriteError>(&written)) throw EngineError(error->text());
  return std::get<std::string>(std::move(written));
}

// Only the head of a file is needed to find its header code page. With none found, the answer is
// "utf-8". A page that has no web label falls back to the default code page's label.
std::string Engine::dxf_text_encoding(std::string_view head) const {
  const dxf::CodePage* page = dxf::dxf_header_code_page(head);
  if (!page) return "utf-8";
  return std::string(page->web_label.empty() ? dxf::default_code_page().web_label : page->web_label);
}

// This writes the entities named by id as a DXF text. The overload below writes one named block,
// and both are shaped by the same answer writer.
std::string Engine::wblock_to_dxf_string(const std::string& ids_json) const {
  return write_block_answer_json(dxf::wblock_to_dxf_string(drawing_.doc(), ids_from_json(ids_json)));
}

std::string Engine::wblock_block_to_dxf_string(const std::string& name) const {
  return write_block_answer_json(dxf::wblock_block_to_dxf_string(drawing_.doc(), name));
}

}  // namespace cad
