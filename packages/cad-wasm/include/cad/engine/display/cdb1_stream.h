// Building a CDB1 stream from display records: the number section and the
// JSON text of the entries grow side by side, and finish() puts the header
// in front of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/engine/display/display_record.h"

namespace cad::display {

class JsonFields;

// Appends `text` as a JSON string: `"` and `\` escaped, tab, line feed and
// carriage return as \t \n \r, other control characters as \u00xx, the rest
// unchanged (a byte that is not valid UTF-8 becomes U+FFFD, as the JSON
// writer does, so the page can always decode the section).
void append_json_string(std::string& out, std::string_view text);

// How an entry is written. Listed: as the normal writer writes every record
// (every common key the record has, `g`, `o`, `n` and `u` always). Direct:
// as the fast writer writes an entity of a kind carried in numbers at the
// top level, leaving out what the reader supplies: `type` (the kind code
// names it), `linetype` "continuous", `lineweight` null and `visible` true,
// `handle` when there is none, `o` (its numbers follow the previous entry's),
// `n` and `u`; the lineweight in plain decimals, `g` only for Text.
enum class Cdb1Entry { Listed, Direct };

// Writes the `width` low bytes of `value` at `out`, least significant first.
void put_le(std::uint8_t* out, std::uint64_t value, int width);

class Cdb1Stream {
 public:
  // Room is made for `expected_records` entries of the form most of them take.
  explicit Cdb1Stream(std::size_t expected_records, Cdb1Entry form = Cdb1Entry::Listed);
  ~Cdb1Stream();
  Cdb1Stream(const Cdb1Stream&) = delete;
  Cdb1Stream& operator=(const Cdb1Stream&) = delete;

  // One entry; Direct applies only to records of the kinds carried in
  // numbers that no block reference placed, others are written Listed.
  void add_record(const DisplayRecord& record, Cdb1Entry form = Cdb1Entry::Listed);

  // Header, numbers and JSON text; empty when a section outgrows the header's
  // 32-bit lengths (the page then rejects the stream and reads the JSON list).
  // The stream starts `front` zero bytes in, room for the header of an answer
  // that carries it (the binary delta), so it is not copied again.
  std::vector<std::uint8_t> finish(std::size_t front = 0);

 private:
  void write_listed(const DisplayRecord& record, int kind);
  void write_direct(const DisplayRecord& record, int kind);

  std::vector<double> numbers_;
  std::vector<std::uint8_t> text_;
  std::string entry_;  // the entry being written
  std::unique_ptr<JsonFields> extra_, clip_;
  std::uint32_t entries_ = 0;
};

}  // namespace cad::display
