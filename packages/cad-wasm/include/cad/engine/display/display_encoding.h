// Display records as the page reads them: a JSON object per record, its keys
// in ascending order, with the common keys, a `geometry` copy of the kind's
// keys and the kind's keys (the CDB1 form is written by cdb1_stream.h).
#pragma once

#include <memory>
#include <string>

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

 private:
  std::unique_ptr<JsonFields> keys_, common_;
};

// The record's JSON object.
std::string record_json(const DisplayRecord& record);

}  // namespace cad::display
