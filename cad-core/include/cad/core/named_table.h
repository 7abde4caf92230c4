// A named table: records looked up by exact name, kept in insertion order,
// with a list of reserved names that cannot be removed.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace cad {

struct TableError {
  std::string message;
};

template <class Record>
class NamedTable {
 public:
  explicit NamedTable(std::vector<std::string> reserved = {}) : reserved_(std::move(reserved)) {}

  const Record* find(const std::string& name) const {
    auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.name == name; });
    return it == records_.end() ? nullptr : &*it;
  }
  Record* find(const std::string& name) {
    return const_cast<Record*>(static_cast<const NamedTable&>(*this).find(name));
  }

  std::optional<TableError> add(Record record) {
    if (find(record.name)) return TableError{"record already exists: " + record.name};
    records_.push_back(std::move(record));
    return std::nullopt;
  }

  // Inserts or replaces, keeping the place of a replaced record.
  void put(Record record) {
    if (Record* existing = find(record.name)) *existing = std::move(record);
    else records_.push_back(std::move(record));
  }

  std::optional<TableError> remove(const std::string& name) {
    if (is_reserved(name)) return TableError{"cannot remove reserved name: " + name};
    auto it = std::find_if(records_.begin(), records_.end(), [&](const Record& r) { return r.name == name; });
    if (it == records_.end()) return TableError{"record not found: " + name};
    records_.erase(it);
    return std::nullopt;
  }

  bool is_reserved(const std::string& name) const {
    return std::find(reserved_.begin(), reserved_.end(), name) != reserved_.end();
  }

  const std::vector<Record>& records() const { return records_; }
  std::vector<Record>& records() { return records_; }
  std::size_t size() const { return records_.size(); }
  bool operator==(const NamedTable&) const = default;

 private:
  std::vector<Record> records_;
  std::vector<std::string> reserved_;
};

}  // namespace cad
