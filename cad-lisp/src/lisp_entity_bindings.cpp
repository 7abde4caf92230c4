// ENTMAKE, ENTGET, ENTMOD, ENTDEL, ENTLAST and ENTNEXT: the run's entity
// records. A record keeps its data as (code . value) pairs; a point given
// under code 10 or 11 as a list of two or three numbers is kept as its
// x, y and z codes, which is where the drawing reads it from.
#include "cad/core/number_text.h"
#include "cad/lisp/lisp_bindings.h"
#include "lisp_integer.h"
#include "lisp_primitives.h"

namespace cad::lisp {
namespace {

constexpr std::string_view kAssociationList = "association list";

// A dotted pair (code . value), which is the form stored in the data. entget answers with (code
// value) lists instead.
LispValue code_pair(LispHeap& heap, std::int64_t code, LispValue value) {
  return heap.cons(LispValue::integer(code), value);
}

struct RecordData {
  std::optional<std::string> type;  // the text of the first (0 . text) entry
  LispValue data;
};

// Walks the list up to its first non-cons. Entries that read_entry rejects are skipped, and so are
// entries under code -1. An entry (10 1 2) becomes (10 . 1.0), (20 . 2.0) and (30 . 0.0). An entry
// under 10 whose value is not a point is kept unchanged.
RecordData read_record_data(LispHeap& heap, LispValue list) {
  RecordData out;
  LispListBuilder data(heap);
  for (LispValue v = list; v.is_cons(); v = v.as_cons().rest) {
    const auto entry = read_entry(v.as_cons().first);
    if (!entry || entry->code == -1) continue;  // the handle names the record, it is not data
    // Only the first string under code 0 sets the type, upper-cased. That entry is still pushed
    // into the data like any other.
    if (entry->code == 0 && !out.type && entry->value.kind() == LispKind::Str)
      out.type = to_upper_ascii(entry->value.as_str());
    const auto point = entry->code == 10 || entry->code == 11 ? read_point(entry->value) : std::nullopt;
    if (point) {
      data.push(code_pair(heap, entry->code, LispValue::real(point->x)));
      data.push(code_pair(heap, entry->code + 10, LispValue::real(point->y)));
      data.push(code_pair(heap, entry->code + 20, LispValue::real(point->z)));
    } else {
      data.push(code_pair(heap, entry->code, entry->value));
    }
  }
  out.data = data.take();
  return out;
}

LispValue handle_value(LispHeap& heap, const LispEntityRecord* record) {
  return record != nullptr ? heap.string(record->handle) : LispValue();
}

// A list with no string under code 0 is stored as type UNKNOWN. The answer is the handle string
// that add_record returns.
LispValue entmake(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  const LispValue list = expect_list(args[0], kAssociationList);
  LispBindingContext& context = active_bindings(in);
  RecordData record = read_record_data(in.heap(), list);
  return in.heap().string(context.add_record(record.type.value_or("UNKNOWN"), record.data));
}

// Rebuilds the record as (code value) lists: the handle under -1, then the type under 0, then the
// stored data. Code 0 entries in the data are skipped so the type appears once. A stored (10 .
// 1.0) comes back as (10 1.0), and an expanded point comes back as separate 10, 20 and 30 entries.
LispValue entget(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  const std::string_view handle = expect_string(args[0], kHandleArgument);
  const LispEntityRecord* record = active_bindings(in).find(handle);
  if (record == nullptr) return {};
  LispHeap& heap = in.heap();
  const auto entry = [&](std::int64_t code, LispValue value) {
    return heap.cons(LispValue::integer(code), heap.cons(value, LispValue()));
  };
  LispListBuilder out(heap);
  out.push(entry(-1, heap.string(record->handle)));
  out.push(entry(0, heap.string(record->type)));
  for (LispValue v = record->data; v.is_cons(); v = v.as_cons().rest) {
    const LispValue pair = v.as_cons().first;
    // Pairs whose code is not an integer are dropped.
    if (!pair.is_cons() || pair.as_cons().first.kind() != LispKind::Int) continue;
    const std::int64_t code = pair.as_cons().first.as_int();
    if (code != 0) out.push(entry(code, pair.as_cons().rest));
  }
  return out.take();
}

// Uses the first -1 entry as the handle, which must be a string. An unknown handle answers nil and
// changes nothing. Otherwise the whole data is replaced, the type changes only if the list carries
// a string under code 0, and the argument list is returned as given.
LispValue entmod(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  const LispValue list = expect_list(args[0], kAssociationList);
  std::optional<LispValue> handle;
  for (LispValue v = list; v.is_cons() && !handle; v = v.as_cons().rest)
    if (const auto entry = read_entry(v.as_cons().first); entry && entry->code == -1) handle = entry->value;
  if (!handle) throw LispError::eval("entmod: no entity handle (code -1) found");
  LispEntityRecord* record = active_bindings(in).find(expect_string(*handle, kHandleArgument));
  if (record == nullptr) return {};
  RecordData data = read_record_data(in.heap(), list);
  if (data.type) record->type = std::move(*data.type);
  record->data = data.data;
  return list;
}

// The record is only marked erased, and the handle argument is returned. An unknown handle gives
// nil.
LispValue entdel(LispInterpreter& in, LispArgs args) {
  expect_count(args, 1);
  LispEntityRecord* record = active_bindings(in).find(expect_string(args[0], kHandleArgument));
  if (record == nullptr) return {};
  record->erased = true;
  return args[0];
}

LispValue entlast(LispInterpreter& in, LispArgs args) {
  expect_count(args, 0);
  return handle_value(in.heap(), active_bindings(in).last());
}

LispValue entnext(LispInterpreter& in, LispArgs args) {
  expect_at_most(args, 1);
  LispBindingContext& context = active_bindings(in);
  if (args.empty()) return handle_value(in.heap(), context.next(std::nullopt));
  return handle_value(in.heap(), context.next(expect_string(args[0], kHandleArgument)));
}

constexpr LispBuiltin kEntityBindings[] = {
    {"ENTMAKE", entmake}, {"ENTGET", entget},   {"ENTMOD", entmod},
    {"ENTDEL", entdel},   {"ENTLAST", entlast}, {"ENTNEXT", entnext},
};

}  // namespace

// Reads (code . value) with a numeric code, and a float code is truncated, so 10.7 gives 10. A
// one-element list value is unwrapped, so (8 "0") and (8 . "0") read the same. A non-cons element,
// or one whose car is not a number, gives nullopt.
std::optional<LispEntry> read_entry(LispValue element) {
  if (!element.is_cons() || !element.as_cons().first.is_number()) return std::nullopt;
  const LispValue code = element.as_cons().first;
  LispValue value = element.as_cons().rest;
  if (value.is_cons() && value.as_cons().rest.is_nil()) value = value.as_cons().first;
  return LispEntry{code.kind() == LispKind::Int ? code.as_int() : held_trunc(code.as_float()), value};
}

// Every binding that touches the run's records or variables goes through this, so it fails without
// an attached binding context.
LispBindingContext& active_bindings(LispInterpreter& in) {
  if (in.bindings() == nullptr) throw LispError::eval("no drawing for the drawing functions");
  return *in.bindings();
}

std::span<const LispBuiltin> entity_bindings() { return kEntityBindings; }

}  // namespace cad::lisp
