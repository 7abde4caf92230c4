// A named table: records looked up by exact name, kept in insertion order,
// with a list of reserved names that cannot be removed. An index by name
// keeps lookups constant-time, so a file of thousands of blocks or layers
// loads in time linear in its size; a record is therefore renamed only
// through `rename`, never through a pointer that `find` gave.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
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
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &records_[it->second];
  }
  Record* find(const std::string& name) {
    return const_cast<Record*>(static_cast<const NamedTable&>(*this).find(name));
  }

  std::optional<TableError> add(Record record) {
    if (find(record.name)) return TableError{"record already exists: " + record.name};
    index_.emplace(record.name, records_.size());
    records_.push_back(std::move(record));
    return std::nullopt;
  }

  // Inserts or replaces, keeping the place of a replaced record.
  void put(Record record) {
    if (Record* existing = find(record.name)) {
      *existing = std::move(record);
      return;
    }
    index_.emplace(record.name, records_.size());
    records_.push_back(std::move(record));
  }

  std::optional<TableError> remove(const std::string& name) {
    if (is_reserved(name)) return TableError{"cannot remove reserved name: " + name};
    const auto it = index_.find(name);
    if (it == index_.end()) return TableError{"record not found: " + name};
    const std::size_t at = it->second;
    index_.erase(it);
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(at));
    reindex_from(at);
    return std::nullopt;
  }

  // Removes every record the predicate holds, reserved ones included (undo
  // and purge decide that themselves); answers how many went.
  template <class Predicate>
  std::size_t erase_if(Predicate&& remove_it) {
    const std::size_t removed = std::erase_if(records_, std::forward<Predicate>(remove_it));
    if (removed != 0) {
      index_.clear();
      reindex_from(0);
    }
    return removed;
  }

  // Gives the record `from` the name `to`, in its place; refuses an unknown
  // `from` and a `to` that another record has.
  std::optional<TableError> rename(const std::string& from, const std::string& to) {
    const auto it = index_.find(from);
    if (it == index_.end()) return TableError{"record not found: " + from};
    if (from == to) return std::nullopt;
    if (index_.count(to)) return TableError{"record already exists: " + to};
    const std::size_t at = it->second;
    index_.erase(it);
    records_[at].name = to;
    index_.emplace(to, at);
    return std::nullopt;
  }

  bool is_reserved(const std::string& name) const {
    return std::find(reserved_.begin(), reserved_.end(), name) != reserved_.end();
  }

  const std::vector<Record>& records() const { return records_; }
  std::size_t size() const { return records_.size(); }
  bool operator==(const NamedTable& other) const {
    return records_ == other.records_ && reserved_ == other.reserved_;
  }

 private:
  void reindex_from(std::size_t first) {
    for (std::size_t i = first; i < records_.size(); ++i) index_.insert_or_assign(records_[i].name, i);
  }

  std::vector<Record> records_;
  std::vector<std::string> reserved_;
  std::unordered_map<std::string, std::size_t> index_;  // exact name → place in records_
};

}  // namespace cad
