// The binding context of a run: its records, their handles, and their
// conversion into entities when the run has succeeded.
#include "cad/lisp/lisp_bindings.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "cad/core/current_properties.h"
#include "cad/core/entity_factory.h"
#include "cad/core/entity_validity.h"
#include "cad/lisp/lisp_error.h"

namespace cad::lisp {
namespace {

// The binding context active on this thread. LispBindingActivation sets it and clears it, which
// keeps it to at most one at a time.
thread_local LispBindingContext* g_active = nullptr;

// The number stored under a group code in a record's (code . value) pairs;
// 0 when the code is missing or holds no number.
double code_value(LispValue data, std::int64_t code) {
  for (; data.is_cons(); data = data.as_cons().rest) {
    const LispValue pair = data.as_cons().first;
    if (!pair.is_cons()) continue;
    const LispValue key = pair.as_cons().first;
    if (!key.is_number()) continue;
    const auto k = key.kind() == LispKind::Int ? key.as_int() : static_cast<std::int64_t>(key.as_float());
    if (k != code) continue;
    const LispValue value = pair.as_cons().rest;
    return value.is_number() ? value.as_number() : 0.0;
  }
  return 0.0;
}

// The three coordinates sit ten codes apart: a centre under code 10 reads x from 10, y from 20 and
// z from 30.
Point3D code_point(LispValue data, std::int64_t x_code) {
  return {code_value(data, x_code), code_value(data, x_code + 10), code_value(data, x_code + 20)};
}

// ARC angles under codes 50 and 51 are stored in degrees and turned into radians here, so 90
// becomes pi/2. Any other record type yields nothing and is skipped when entities are written.
std::optional<EntityRecord> record_entity(const LispEntityRecord& record) {
  const LispValue d = record.data;
  constexpr double kDegree = std::numbers::pi / 180.0;
  if (record.type == "LINE") return make::line(code_point(d, 10), code_point(d, 11));
  if (record.type == "CIRCLE") return make::circle(code_point(d, 10), code_value(d, 40));
  if (record.type == "ARC")
    return make::arc(code_point(d, 10), code_value(d, 40), code_value(d, 50) * kDegree, code_value(d, 51) * kDegree);
  if (record.type == "POINT") return make::point(code_point(d, 10));
  return std::nullopt;
}

}  // namespace

EntityId add_with_current_properties(Document& doc, EntityRecord entity) {
  apply_to(props(entity), apply_current_properties(doc));
  return doc.add_entity(std::move(entity));
}

LispBindingContext::LispBindingContext(Document& doc, LispHeap& heap) : doc_(doc) {
  // Values the run sees for these drawing variables before any are set.
  variables_.emplace("CLAYER", heap.string("0"));
  variables_.emplace("CECOLOR", heap.string("BYLAYER"));
  variables_.emplace("CELTYPE", heap.string("BYLAYER"));
  variables_.emplace("OSMODE", LispValue::integer(0));
}

const std::string& LispBindingContext::add_record(std::string type, LispValue data) {
  // A record's handle is "E" plus its number; index_of maps that number back to position number -
  // 1 in records_.
  records_.push_back({"E" + std::to_string(next_handle_++), std::move(type), data});
  return records_.back().handle;
}

std::optional<std::size_t> LispBindingContext::index_of(std::string_view handle) const {
  // A leading zero is refused ("E0", "E05"), so each position has exactly one spelling. Parsing
  // stops as soon as the number passes the record count, so a long run of digits cannot overflow.
  if (handle.size() < 2 || handle.front() != 'E' || handle[1] == '0') return std::nullopt;
  std::size_t number = 0;
  for (const char c : handle.substr(1)) {
    if (c < '0' || c > '9' || number > records_.size()) return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number == 0 || number > records_.size()) return std::nullopt;
  return number - 1;
}

LispEntityRecord* LispBindingContext::find(std::string_view handle) {
  const auto index = index_of(handle);
  if (!index || records_[*index].erased) return nullptr;
  return &records_[*index];
}

// Without `after`, this starts at the first record. A known handle, even an erased one, continues
// from just after its position. An unknown handle answers null.
const LispEntityRecord* LispBindingContext::next(std::optional<std::string_view> after) {
  std::size_t from = 0;
  if (after) {
    const auto index = index_of(*after);
    if (!index) return nullptr;
    from = *index + 1;
  }
  for (std::size_t i = from; i < records_.size(); ++i)
    if (!records_[i].erased) return &records_[i];
  return nullptr;
}

const LispEntityRecord* LispBindingContext::last() const {
  for (auto it = records_.rbegin(); it != records_.rend(); ++it)
    if (!it->erased) return &*it;
  return nullptr;
}

std::vector<EntityId> LispBindingContext::write_entities() {
  // Every record is made first: one the drawing cannot hold (from COMMAND or
  // ENTMAKE with a value that is not a finite number, or a radius of 0)
  // fails the run before anything is written.
  std::vector<EntityRecord> entities;
  for (const LispEntityRecord& record : records_) {
    if (record.erased) continue;
    if (auto entity = record_entity(record)) {
      if (const auto fault = entity_fault(*entity))
        throw LispError::eval(fmt::format("{} record {}: {}", record.type, record.handle, *fault));
      entities.push_back(std::move(*entity));
    }
  }
  std::vector<EntityId> ids;
  // The current properties are read once and applied to every entity of the run.
  const CurrentProperties current = apply_current_properties(doc_);
  for (EntityRecord& entity : entities) {
    apply_to(props(entity), current);
    ids.push_back(doc_.add_entity(std::move(entity)));
  }
  return ids;
}

LispBindingActivation::LispBindingActivation(LispBindingContext& context) {
  // A second activation on the same thread is refused. The destructor resets the slot so the next
  // run can activate.
  if (g_active != nullptr) throw LispError::eval("the drawing bindings are already in use by another run");
  g_active = &context;
}

LispBindingActivation::~LispBindingActivation() { g_active = nullptr; }

LispBindingContext* LispBindingActivation::active() { return g_active; }

}  // namespace cad::lisp
