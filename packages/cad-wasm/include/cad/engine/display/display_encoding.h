// Display records as the page reads them: a JSON object per record, its keys
// in ascending order, with the common keys, a `geometry` copy of the kind's
// keys and the kind's keys (the CDB1 form is written by cdb1_stream.h).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/engine/display/display_record.h"

namespace cad::display {

class JsonFields;

// Writes records one after another, reusing its buffers.
class RecordJsonWriter {
 public:
  RecordJsonWriter();
  ~RecordJsonWriter();
  RecordJsonWriter(const RecordJsonWriter&) = delete;
  RecordJsonWriter& operator=(const RecordJsonWriter&) = delete;

  // Appends the record's JSON object to `out`.
  void write(std::string& out, const DisplayRecord& record);
  // Every key of the record in ascending order into `keys` (the writer's own
  // names, which live as long as the program), the JSON text of its value
  // into `texts`.
  void write_members(const DisplayRecord& record, std::vector<std::string_view>& keys, std::vector<std::string>& texts);
  // The JSON text of the record's value under each of `keys` (in ascending
  // order, as a record's keys stand) into `texts`, one each; empty where the
  // record has no such key. Writes no more of the record than that.
  void write_values(const DisplayRecord& record, std::span<const std::string_view> keys, std::vector<std::string>& texts);

 private:
  // The record's fields: its common keys and its kind's, each sorted.
  void collect(const DisplayRecord& record);

  std::unique_ptr<JsonFields> keys_, common_;
};

// The record's JSON object.
std::string record_json(const DisplayRecord& record);

}  // namespace cad::display
