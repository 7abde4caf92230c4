// The engine module's exported types, through embind. This file only
// converts: every behaviour lives in cad::Engine and is tested natively.
// Errors that the page must see are thrown as JavaScript Error objects;
// "nothing" answers are undefined; 64-bit integers cross as BigInt.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

#include "cad/engine/engine.h"
#include "cad/engine/dwg_json.h"
#include "cad/engine/view/coordinate_converter.h"
#include "cad/engine/reentry_guard.h"
#include "js_error.h"

namespace {

using emscripten::val;

using cad::bindings::throw_js_error;

// Runs fn under a borrow of the engine; a re-entrant call, and the errors
// the engine raises to the page, become thrown Errors.
template <class Borrow, class Fn>
auto guarded(cad::BorrowState& state, Fn&& fn) {
  // The borrow is taken inside the try, so a refused borrow, such as a call made while another
  // call still holds the engine, leaves the same way as an error from fn. The borrow's scope is
  // this block, so it ends whether fn returns or throws. Exceptions of other types pass these
  // handlers untouched.
  try {
    Borrow borrow(state);
    // The wrapper's result type is fn's own: a lambda answering std::string gives embind a
    // std::string, and one answering val gives a val.
    return fn();
  } catch (const cad::ReentryError& e) {
    // Both kinds hand over their what() text unchanged as a JavaScript Error, so the page can tell
    // a refused borrow from an engine refusal only by its message.
    throw_js_error(e.what());
  } catch (const cad::EngineError& e) {
    throw_js_error(e.what());
  }
}

// The Float64Array constructor copies the view's elements into its own buffer, so the array stays
// whole after `numbers` is freed at the end of the call; in grips_for_ids that vector is a
// temporary.
val doubles_to_js(const std::vector<double>& numbers) {
  // A copy: the view into the module's memory would go stale when it grows.
  return val::global("Float64Array").new_(emscripten::typed_memory_view(numbers.size(), numbers.data()));
}

// A large text answer as a JavaScript string, decoded straight from the
// module's memory. embind's own string return copies the text into a buffer
// of its own and then walks it byte by byte in JavaScript, twice, before the
// same decoder reads it. Bytes that are not UTF-8 become U+FFFD either way.
val text_to_js(std::string_view text) {
  // Made once and kept for the module's life. Decoding reads the bytes at once, so `text` need
  // only outlive this call, and the view passed in is not kept.
  static const val decoder = val::global("TextDecoder").new_(val("utf-8"));
  return decoder.call<val>("decode", val(emscripten::typed_memory_view(
                                         text.size(), reinterpret_cast<const std::uint8_t*>(text.data()))));
}

// Writes a JavaScript string as UTF-8 at the start of `buffer` and answers
// the bytes written. TextEncoder writes straight into the module's memory,
// where embind's own conversion goes character by character through a buffer
// of its own and so holds a large text twice. The buffer only grows: to the
// string's length first (enough when every character is ASCII), then by at
// most three bytes per UTF-16 unit left.
std::size_t encode_utf8(const val& text, std::string& buffer) {
  // Created on first use and shared by every caller, including Utf8Text and JsTextSlices.
  static const val encoder = val::global("TextEncoder").new_();
  // The length is in UTF-16 units, not bytes, and each unit gives at least one byte, so this is
  // the least room the text can need. Example: "aé" is two units and three bytes. The first round
  // has room for "a" only, because encodeInto does not write half a character: read 1, written 1.
  // The rest "é" then gets 1 + 3 bytes of room, and the second round writes its two bytes.
  std::size_t rest_length = text["length"].as<std::size_t>();
  if (buffer.size() < rest_length) buffer.resize(rest_length);
  // This counts the bytes written so far. The buffer may end longer than this count, so callers
  // must use the returned count rather than buffer.size().
  std::size_t size = 0;
  val rest = text;
  for (;;) {
    // A fresh view each round: growing the memory detaches older ones.
    const val room(emscripten::typed_memory_view(buffer.size() - size, reinterpret_cast<std::uint8_t*>(buffer.data()) + size));
    // encodeInto fills `room` from `rest` and reports the UTF-16 units it consumed and the bytes
    // it wrote.
    const val result = encoder.call<val>("encodeInto", rest, room);
    const auto read = result["read"].as<std::size_t>();
    size += result["written"].as<std::size_t>();
    // Every unit of the rest was consumed, so the whole string is now written.
    if (read >= rest_length) return size;
    // The next round starts at the first unit that did not fit. `read` does not split a surrogate
    // pair, because encodeInto stops before any character it cannot write whole.
    rest = rest.call<val>("substring", read);
    rest_length -= read;
    // Three bytes per remaining unit covers every UTF-8 form, since a surrogate pair is two units
    // and four bytes. After this growth, the next round has room for the whole rest.
    if (buffer.size() < size + 3 * rest_length) buffer.resize(size + 3 * rest_length);
  }
}

// A JavaScript string as UTF-8, copied once. A lone surrogate has no UTF-8
// form, and TextEncoder would put U+FFFD in its place unseen: it is written
// as the three bytes of its code unit instead, which the engine's reader
// refuses, so a text is taken exactly as given or not at all.
class Utf8Text {
 public:
  // Takes a single pass when the text has no lone surrogate. Otherwise it encodes the runs between
  // the lone surrogates with encode_utf8, writes each lone unit by hand, and appends both to data_
  // in text order.
  explicit Utf8Text(const val& text) {
    // With the u flag a surrogate pair is one character, outside the class.
    static const val lone_surrogate = val::global("RegExp").new_(val("[\\uD800-\\uDFFF]"), val("u"));
    // search answers the index of the first match in UTF-16 units, or -1 when there is none, and
    // the result arrives as a double.
    auto at = text.call<double>("search", lone_surrogate);
    if (at < 0) {
      // encode_utf8 can leave data_ longer than the bytes it wrote, so size_ records the real
      // length.
      size_ = encode_utf8(text, data_);
      return;
    }
    // Scratch space for each run. It keeps its grown size from run to run, and only its first
    // `written` bytes are copied out.
    std::string piece;
    val rest = text;
    // `at` indexes into `rest`, which shrinks each round, not into the original text.
    for (; at >= 0; at = rest.call<double>("search", lone_surrogate)) {
      const std::size_t written = encode_utf8(rest.call<val>("substring", 0, at), piece);
      data_.append(piece, 0, written);
      // The unit lies between 0xD800 and 0xDFFF and fits in 16 bits, so the 12-bit shift leaves at
      // most four bits for the lead byte.
      const auto unit = rest.call<unsigned>("charCodeAt", at);
      // Applies the three-byte UTF-8 pattern to the raw unit. Example: 0xD800 gives 0xED, 0xA0,
      // 0x80.
      data_ += {static_cast<char>(0xE0 | (unit >> 12)), static_cast<char>(0x80 | ((unit >> 6) & 0x3F)),
                static_cast<char>(0x80 | (unit & 0x3F))};
      // Skips exactly one unit, the lone surrogate just written.
      rest = rest.call<val>("substring", at + 1);
    }
    // Encodes the text after the last lone surrogate; when that text is empty, encode_utf8 answers
    // 0 and nothing is appended.
    const std::size_t written = encode_utf8(rest, piece);
    data_.append(piece, 0, written);
    // On this path data_ holds only appended bytes, so its size is the length.
    size_ = data_.size();
  }
  // A view into data_, valid while this object lives and stays unmoved; import_entities_json keeps
  // the object alive across the engine call that reads the view.
  std::string_view view() const { return {data_.data(), size_}; }

 private:
  std::string data_;
  std::size_t size_ = 0;
};

// The page's DXF text, handed to the reader a slice of whole lines at a time:
// the module holds the slices in use, never the whole text, so a large file's
// load needs room for the drawing it builds and hardly more.
class JsTextSlices final : public cad::dxf::TextSource {
 public:
  // text_ is declared before length_, so it is initialised first and length_ reads the moved-in
  // string. Swapping those two field declarations would make length_ read a moved-from val.
  explicit JsTextSlices(val text) : text_(std::move(text)), length_(text_["length"].as<std::size_t>()) {}

  // Answers the UTF-8 bytes from `offset` to the end of the slice that holds it, written into the
  // caller's buffer, so the view lasts until that buffer changes. Because starts_ always begins
  // with {0, 0}, upper_bound never lands on the first element, and `at` cannot wrap below zero.
  // Each call encodes its slice afresh from the JavaScript string; only the slice starts are kept.
  std::string_view read(std::size_t offset, std::string& buffer) override {
    // The slice that holds `offset`: the last start met at or before it,
    // then on from there. A slice's end in bytes is known once it is written.
    std::size_t at = static_cast<std::size_t>(
        std::upper_bound(starts_.begin(), starts_.end(), offset,
                         [](std::size_t bytes, const Start& start) { return bytes < start.bytes; }) -
        starts_.begin()) - 1;
    // Walks forward one slice at a time and records each end it passes. Example: with slices of 10
    // and 8 bytes and starts_ holding only {0, 0}, read(12) writes slice 0 (10 bytes) and adds a
    // start at byte 10. Since 12 is past that slice, it writes slice 1 (8 bytes), adds a start at
    // byte 18, and answers slice 1's bytes from 2 on.
    for (;;) {
      const Start from = starts_[at];
      // The text is used up, so the answer is an empty view. Empty text and any offset past the
      // end get the same answer.
      if (from.units >= length_) return {};
      // Slice bounds come from slice_end, so every slice ends just after a line break or at the
      // end of the text.
      const std::size_t stop = slice_end(from.units);
      const std::size_t written = encode_utf8(text_.call<val>("substring", from.units, stop), buffer);
      // A start is added only while this is the last known slice. That keeps starts_ ascending in
      // both bytes and units with no repeats, and it gives the next round's ++at a start to read.
      if (at + 1 == starts_.size()) starts_.push_back({from.bytes + written, stop});
      // `offset` lies in this slice, so the answer drops the slice's first offset - from.bytes
      // bytes.
      if (offset < from.bytes + written) return std::string_view(buffer.data(), written).substr(offset - from.bytes);
      ++at;
    }
  }

 private:
  // UTF-16 units a slice spans before it is cut at a line's end: the reader
  // holds two or three slices at once, next to nothing beside a large file's
  // drawing, and each slice costs a few calls out to JavaScript, which
  // smaller slices would make a share of the load's time.
  static constexpr std::size_t kSliceUnits = std::size_t{1} << 20;

  // One slice's start in both measures: bytes order the search in read, and units cut the
  // JavaScript string.
  struct Start {
    std::size_t bytes = 0, units = 0;  // in the UTF-8 text, in the JavaScript string
  };

  // Where the slice from `from` ends: after the last line break within its
  // span, so that no line (nor a character, whose two UTF-16 halves never
  // lie apart over a line break) is split; a line longer than the span ends
  // a slice of its own.
  std::size_t slice_end(std::size_t from) const {
    // Example: from 0 in a text of 3,000,000 units gives stop 1,048,576. If the last break is at
    // unit 1,048,000, the slice ends at 1,048,001, where the next slice's first line begins.
    const std::size_t stop = std::min(from + kSliceUnits, length_);
    // The final slice takes everything left, whether or not it ends in a line break.
    if (stop == length_) return stop;
    // lastIndexOf searches backward from stop - 1, so a break it finds at or after `from` lies
    // within this slice's span.
    const auto last_break = text_.call<double>("lastIndexOf", newline_, static_cast<double>(stop - 1));
    if (last_break >= static_cast<double>(from)) return static_cast<std::size_t>(last_break) + 1;
    // With no break in the span, the slice runs past kSliceUnits to just after the next break.
    // When no break follows either, it runs to the end of the text.
    const auto next_break = text_.call<double>("indexOf", newline_, static_cast<double>(stop));
    return next_break < 0 ? length_ : static_cast<std::size_t>(next_break) + 1;
  }

  val text_;
  std::size_t length_;
  // Kept as a val so the search string is made once, not once per slice.
  const val newline_ = val("\n");
  // Seeded with the start of the text. It grows as read learns slice ends and never shrinks.
  std::vector<Start> starts_{Start{}};
};

// Each exported method wraps one engine call. Reads take a shared borrow through query, and
// everything else takes an exclusive borrow through change; both first free any bytes lent by the
// previous call. Most arguments are converted before the borrow is taken. Answers that need a
// JavaScript form are converted inside the borrow, while the engine's result still exists.
class CadEngine {
  template <class Fn>
  auto query(Fn&& fn) {
    // Runs before the borrow is taken, so a view from lend is dead once any later call begins,
    // whether a query or a change.
    release_lent();
    return guarded<cad::SharedBorrow>(borrow_, std::forward<Fn>(fn));
  }
  template <class Fn>
  auto change(Fn&& fn) {
    release_lent();
    return guarded<cad::ExclusiveBorrow>(borrow_, std::forward<Fn>(fn));
  }

  // Every use of engine_ in this class sits inside a query or change lambda.
  cad::Engine engine_;
  // Shared by every guarded call on this object; only release_after_failure touches it outside a
  // borrow.
  cad::BorrowState borrow_;
  // The last display list or delta handed over in place (see lend).
  std::vector<std::uint8_t> lent_;

  // A display list or delta handed over as a view of the module's memory,
  // kept here until the engine's next call, which frees it. Copied into a
  // new JavaScript array, the list of a million entities cost more than half
  // a second (new memory is touched page by page), and the page reads each
  // answer at once: whoever keeps one copies it first.
  val lend(std::vector<std::uint8_t>&& bytes) {
    // Moving keeps the buffer the engine returned, so the view below points at those bytes without
    // a copy.
    lent_ = std::move(bytes);
    // A view, not a copy. It stays valid until release_lent or the next lend replaces lent_, and
    // it is detached if the module's memory grows in the meantime.
    return val(emscripten::typed_memory_view(lent_.size(), lent_.data()));
  }
  // Its memory goes back to the heap for what the next call makes (held on,
  // the 130 MB list of a million entities made the heap grow instead).
  void release_lent() {
    // Swapping with an empty vector frees the capacity, which clear would keep; the check skips
    // the swap when nothing is held.
    if (lent_.capacity() > 0) std::vector<std::uint8_t>().swap(lent_);
  }

 public:
  void clear() { change([&] { engine_.clear(); }); }
  // Counts and flags are reads, so they take the shared borrow.
  std::uint32_t entity_count() { return query([&] { return engine_.entity_count(); }); }
  std::uint64_t data_version() { return query([&] { return engine_.data_version(); }); }
  // Unguarded on purpose: see BorrowState::release_after_failure.
  void release_after_failure() { borrow_.release_after_failure(); }
  bool is_modified() { return query([&] { return engine_.is_modified(); }); }
  // An engine without a filename answers undefined rather than an empty string.
  val filename() {
    return query([&] {
      const auto name = engine_.filename();
      return name ? val(*name) : val::undefined();
    });
  }
  void set_filename(std::string name) { change([&] { engine_.set_filename(std::move(name)); }); }
  // Parking, resuming and dropping all take the exclusive borrow and pass the key to the engine as
  // given.
  std::string park_document(std::string key) { return change([&] { return engine_.park_document(key); }); }
  std::string resume_document(std::string key) { return change([&] { return engine_.resume_document(key); }); }
  std::string drop_parked_document(std::string key) {
    return change([&] { return engine_.drop_parked_document(key); });
  }
  std::string extents_json() { return query([&] { return engine_.extents_json(); }); }
  std::string entities_by_type(std::string type) { return query([&] { return engine_.entities_by_type(type); }); }
  std::string entity_json(std::string id) { return query([&] { return engine_.entity_json(id); }); }
  std::string set_entity_property(std::string id, std::string key, std::string value) {
    return change([&] { return engine_.set_entity_property(id, key, value); });
  }

  // Export remembers the layers it writes, so it borrows like a change.
  val export_entities_json(std::string ids) {
    // The export is decoded into a JavaScript string inside the borrow, while the engine's answer
    // still exists.
    return change([&] { return text_to_js(engine_.export_entities_json(ids)); });
  }
  std::string import_entities_json(val text, double dx, double dy) {
    // Utf8Text reads `length` and calls string methods, so only an actual string takes that path.
    if (!text.isString()) {
      const std::string refused = text.as<std::string>();  // refused as embind refuses it
      return change([&] { return engine_.import_entities_json(refused, dx, dy); });
    }
    // The conversion runs before the borrow, calling only JavaScript, and utf8 outlives the engine
    // call that reads its view.
    const Utf8Text utf8(text);
    return change([&] { return engine_.import_entities_json(utf8.view(), dx, dy); });
  }

  // Undo and redo borrow exclusively, while the checks for whether they are available only read.
  std::string undo() { return change([&] { return engine_.undo(); }); }
  std::string redo() { return change([&] { return engine_.redo(); }); }
  bool can_undo() { return query([&] { return engine_.can_undo(); }); }
  bool can_redo() { return query([&] { return engine_.can_redo(); }); }

  std::string layers_json() { return query([&] { return engine_.layers_json(); }); }
  std::uint32_t layer_count() { return query([&] { return engine_.layer_count(); }); }
  std::string create_layer(std::string name) { return change([&] { return engine_.create_layer(name); }); }
  void add_layer(std::string name) { change([&] { engine_.add_layer(name); }); }
  std::string delete_layer(std::string name) { return change([&] { return engine_.delete_layer(name); }); }
  std::string rename_layer(std::string old_name, std::string new_name) {
    return change([&] { return engine_.rename_layer(old_name, new_name); });
  }
  std::string set_current_layer(std::string name) { return change([&] { return engine_.set_current_layer(name); }); }
  std::string set_layer_property(std::string name, std::string key, std::string value) {
    return change([&] { return engine_.set_layer_property(name, key, value); });
  }

  std::string mlstyle_list() { return query([&] { return engine_.mlstyle_list(); }); }
  std::string mlstyle_set(std::string name, std::string description, std::string elements, std::int32_t fill) {
    return change([&] { return engine_.mlstyle_set(name, description, elements, fill); });
  }
  std::string mlstyle_remove(std::string name) { return change([&] { return engine_.mlstyle_remove(name); }); }
  std::string mlstyle_set_current(std::string name) {
    return change([&] { return engine_.mlstyle_set_current(name); });
  }

  std::string alias_add(std::string alias, std::string command) {
    return change([&] { return engine_.alias_add(alias, command); });
  }
  std::string alias_remove(std::string alias) { return change([&] { return engine_.alias_remove(alias); }); }
  std::string alias_list() { return query([&] { return engine_.alias_list(); }); }
  std::string command_table() { return query([&] { return engine_.command_table(); }); }
  std::string alias_import_pgp(std::string text) { return change([&] { return engine_.alias_import_pgp(text); }); }
  std::string alias_export_pgp() { return query([&] { return engine_.alias_export_pgp(); }); }

  // Every change to the 2D view takes the exclusive borrow, so none can run while a query holds
  // the engine.
  void set_canvas_size(double w, double h) { change([&] { engine_.view().set_canvas_size(w, h); }); }
  void set_view(double scale, double ox, double oy) { change([&] { engine_.view().set_view(scale, ox, oy); }); }
  std::string view_json() { return query([&] { return engine_.view().view_json(); }); }
  std::string frame_settings(std::string names) { return query([&] { return engine_.frame_settings(names); }); }
  void zoom_at(double f, double sx, double sy) { change([&] { engine_.view().zoom_at(f, sx, sy); }); }
  void pan(double dx, double dy) { change([&] { engine_.view().pan(dx, dy); }); }
  std::string zoom_window(double x1, double y1, double x2, double y2) {
    return change([&] { return engine_.view().zoom_window(x1, y1, x2, y2); });
  }
  std::string zoom_center(double x, double y, val height) {
    std::optional<double> h;
    // Null and undefined both mean no height; any other value goes through embind's number
    // conversion.
    if (!height.isNull() && !height.isUndefined()) h = height.as<double>();
    return change([&] { return engine_.view().zoom_center(x, y, h); });
  }
  // zoom_scale and zoom_extents go through the engine itself, unlike the other zoom calls, which
  // go through its view object.
  std::string zoom_scale(double f, bool relative) { return change([&] { return engine_.zoom_scale(f, relative); }); }
  std::string zoom_extents() { return change([&] { return engine_.zoom_extents(); }); }
  std::string zoom_previous() { return change([&] { return engine_.view().zoom_previous(); }); }
  std::string screen_to_world(double x, double y) { return query([&] { return engine_.view().screen_to_world(x, y); }); }
  std::string world_to_screen(double x, double y) { return query([&] { return engine_.view().world_to_screen(x, y); }); }
  // Camera calls follow the same rule: moves borrow exclusively, and camera_json only reads.
  void orbit3d(double az, double el) { change([&] { engine_.camera().orbit3d(az, el); }); }
  void pan3d(double dx, double dy) { change([&] { engine_.camera().pan3d(dx, dy); }); }
  void zoom3d(double f) { change([&] { engine_.camera().zoom3d(f); }); }
  void reset_camera3d() { change([&] { engine_.camera().reset_camera3d(); }); }
  std::string camera_json() { return query([&] { return engine_.camera().camera_json(); }); }
  std::string visual_style() { return query([&] { return engine_.visual_style().visual_style(); }); }
  void set_visual_style(std::string name) { change([&] { engine_.visual_style().set_visual_style(name); }); }
  std::string render_state() { return query([&] { return engine_.render_state(); }); }

  // Each modify and dimension call passes its id text and numbers to the engine unchanged, borrows
  // exclusively, and answers the engine's text.
  std::string modify_move(std::string ids, double a, double b, double c, double d) { return change([&] { return engine_.modify_move(ids, a, b, c, d); }); }
  std::string modify_copy(std::string ids, double a, double b, double c, double d) { return change([&] { return engine_.modify_copy(ids, a, b, c, d); }); }
  std::string modify_rotate(std::string ids, double x, double y, double deg) { return change([&] { return engine_.modify_rotate(ids, x, y, deg); }); }
  std::string modify_scale(std::string ids, double x, double y, double f) { return change([&] { return engine_.modify_scale(ids, x, y, f); }); }
  std::string modify_mirror(std::string ids, double a, double b, double c, double d, bool keep) { return change([&] { return engine_.modify_mirror(ids, a, b, c, d, keep); }); }
  std::string modify_stretch(std::string ids, double a, double b, double c, double d, double dx, double dy) { return change([&] { return engine_.modify_stretch(ids, a, b, c, d, dx, dy); }); }
  std::string modify_align(std::string ids, double a, double b, double c, double d, double e, double f, double g, double h) { return change([&] { return engine_.modify_align(ids, a, b, c, d, e, f, g, h); }); }
  std::string modify_trim(std::string edges, std::string targets, double x, double y) { return change([&] { return engine_.modify_trim(edges, targets, x, y); }); }
  std::string modify_extend(std::string boundaries, std::string target, bool start) { return change([&] { return engine_.modify_extend(boundaries, target, start); }); }
  std::string modify_offset(std::string ids, double d, double x, double y) { return change([&] { return engine_.modify_offset(ids, d, x, y); }); }
  std::string modify_fillet(std::string a, std::string b, double r, double x1, double y1, double x2, double y2) { return change([&] { return engine_.modify_fillet(a, b, r, x1, y1, x2, y2); }); }
  std::string modify_chamfer(std::string a, std::string b, double d1, double d2) { return change([&] { return engine_.modify_chamfer(a, b, d1, d2); }); }
  std::string modify_break(std::string id, double x1, double y1, val x2, val y2) {
    // Same rule as zoom_center: null or undefined gives no value.
    const auto number = [](const val& v) { return v.isNull() || v.isUndefined() ? std::nullopt : std::optional<double>(v.as<double>()); };
    // x2 and y2 are converted inside the borrow, as arguments of the engine call.
    return change([&] { return engine_.modify_break(id, x1, y1, number(x2), number(y2)); });
  }
  // The same call with the second point left out (an overload by argument count).
  std::string modify_break_at(std::string id, double x1, double y1) {
    // Equal to modify_break with x2 and y2 null. embind picks this wrapper for three arguments and
    // modify_break for five.
    return change([&] { return engine_.modify_break(id, x1, y1, std::nullopt, std::nullopt); });
  }
  std::string modify_join(std::string ids) { return change([&] { return engine_.modify_join(ids); }); }
  std::string modify_pedit(std::string ids, std::string options) { return change([&] { return engine_.modify_pedit(ids, options); }); }
  std::string modify_lengthen(std::string ids, std::string mode, double v, bool end) { return change([&] { return engine_.modify_lengthen(ids, mode, v, end); }); }
  std::string dim_linear(double a, double b, double c, double d, double e, double f) { return change([&] { return engine_.dim_linear(a, b, c, d, e, f); }); }
  std::string dim_aligned(double a, double b, double c, double d, double e, double f) { return change([&] { return engine_.dim_aligned(a, b, c, d, e, f); }); }
  std::string dim_angular(double a, double b, double c, double d, double e, double f, double r) { return change([&] { return engine_.dim_angular(a, b, c, d, e, f, r); }); }
  std::string dim_radius(double x, double y, double r) { return change([&] { return engine_.dim_radius(x, y, r); }); }
  std::string dim_diameter(double x, double y, double r) { return change([&] { return engine_.dim_diameter(x, y, r); }); }
  std::string regen_dimensions() { return change([&] { return engine_.regen_dimensions(); }); }
  std::string modify_erase(std::string ids) { return change([&] { return engine_.modify_erase(ids); }); }
  std::string modify_array_rect(std::string ids, std::uint32_t rows, std::uint32_t cols, double rs, double cs) { return change([&] { return engine_.modify_array_rect(ids, rows, cols, rs, cs); }); }
  std::string modify_array_polar(std::string ids, double x, double y, std::uint32_t count, double deg) { return change([&] { return engine_.modify_array_polar(ids, x, y, count, deg); }); }
  std::string modify_explode(std::string ids) { return change([&] { return engine_.modify_explode(ids); }); }
  std::string modify_matchprop(std::string sources, std::string targets) { return change([&] { return engine_.modify_matchprop(sources, targets); }); }
  std::string modify_draworder(std::string ids, std::string mode, std::string refs) { return change([&] { return engine_.modify_draworder(ids, mode, refs); }); }
  std::string register_block_definition(std::string name, std::string ids) {
    return change([&] { return engine_.register_block_definition(name, ids); });
  }
  std::string define_attributes(std::string block, std::string definitions) {
    return change([&] { return engine_.define_attributes(block, definitions); });
  }
  std::string xref_command(std::string sub, std::string params) {
    return change([&] { return engine_.xref_command(sub, params); });
  }
  std::string purge(std::string kinds) { return change([&] { return engine_.purge(kinds); }); }

  std::string layout_create(std::string name) { return change([&] { return engine_.layout_create(name); }); }
  std::string layout_list() { return query([&] { return engine_.layout_list(); }); }
  std::string layout_remove(std::uint64_t id) { return change([&] { return engine_.layout_remove(id); }); }
  std::string layout_rename(std::uint64_t id, std::string name) {
    return change([&] { return engine_.layout_rename(id, name); });
  }
  std::string layout_set_current(std::uint64_t id) { return change([&] { return engine_.layout_set_current(id); }); }
  std::string get_current_layout() { return query([&] { return engine_.get_current_layout(); }); }
  std::string set_layout_page_setup(std::uint64_t id, std::string paper, std::string orientation, double scale,
                                    double left, double right, double top, double bottom) {
    return change(
        [&] { return engine_.set_layout_page_setup(id, paper, orientation, scale, left, right, top, bottom); });
  }
  // Switching between spaces and viewports takes the exclusive borrow, while get_space_mode only
  // reads.
  std::string enter_model_space() { return change([&] { return engine_.enter_model_space(); }); }
  std::string enter_paper_space(std::uint64_t id) { return change([&] { return engine_.enter_paper_space(id); }); }
  std::string enter_viewport(std::uint64_t layout, std::uint64_t viewport) {
    return change([&] { return engine_.enter_viewport(layout, viewport); });
  }
  std::string get_space_mode() { return query([&] { return engine_.get_space_mode(); }); }
  std::string register_viewport(std::uint64_t layout, std::uint64_t viewport) {
    return change([&] { return engine_.register_viewport(layout, viewport); });
  }
  std::string unregister_viewport(std::uint64_t viewport) {
    return change([&] { return engine_.unregister_viewport(viewport); });
  }
  std::string layout_viewports(std::uint64_t layout) { return query([&] { return engine_.layout_viewports(layout); }); }
  std::string set_layout_viewport(std::uint64_t layout, std::string fields) {
    return change([&] { return engine_.set_layout_viewport(layout, fields); });
  }

  // Each interactive event borrows exclusively and answers the engine's text.
  std::string begin_command(std::string text) { return change([&] { return engine_.begin_command(text); }); }
  std::string click(double x, double y, bool shift) { return change([&] { return engine_.click(x, y, shift); }); }
  std::string pointer_move(double x, double y) { return change([&] { return engine_.pointer_move(x, y); }); }
  std::string enter_text(std::string text) { return change([&] { return engine_.enter_text(text); }); }
  std::string right_click(double x, double y) { return change([&] { return engine_.right_click(x, y); }); }
  std::string cancel_command() { return change([&] { return engine_.cancel_command(); }); }
  std::string command_state() { return query([&] { return engine_.command_state(); }); }
  std::string last_command_name() { return query([&] { return engine_.last_command_name(); }); }
  std::string repeat_last_command() { return change([&] { return engine_.repeat_last_command(); }); }
  std::string execute_command(std::string name, std::string args) {
    return change([&] { return engine_.execute_command(name, args); });
  }
  // Registered for the page as executeCommandString, the one camelCase name on CadEngine.
  std::string execute_command_string(std::string text) {
    return change([&] { return engine_.execute_command_string(text); });
  }
  // Holds the exclusive borrow for the whole run, so a page call that arrives during the run is
  // refused as a re-entrant call.
  std::string run_lisp(std::string source) { return change([&] { return engine_.run_lisp(source); }); }

  std::string select_window(double x1, double y1, double x2, double y2, bool crossing) {
    return change([&] { return engine_.select_window(x1, y1, x2, y2, crossing); });
  }
  std::string select_by_ids(std::string ids) { return change([&] { return engine_.select_by_ids(ids); }); }
  std::string selection_ids() { return query([&] { return engine_.selection_ids(); }); }
  std::string command_selection_ids() { return query([&] { return engine_.command_selection_ids(); }); }
  std::string clear_selection() { return change([&] { return engine_.clear_selection(); }); }
  // grips_for and grips_for_ids borrow exclusively, unlike the selection reads above them.
  std::string grips_for(std::string id) { return change([&] { return engine_.grips_for(id); }); }
  // The grip numbers are copied into a Float64Array inside the borrow, before the engine's vector
  // is freed.
  val grips_for_ids(std::string ids) { return change([&] { return doubles_to_js(engine_.grips_for_ids(ids)); }); }
  // Both entity texts are decoded inside the shared borrow.
  val entities_json(std::string ids) { return query([&] { return text_to_js(engine_.entities_json(ids)); }); }
  val merged_entities_json(std::string ids) {
    return query([&] { return text_to_js(engine_.merged_entities_json(ids)); });
  }
  std::string grip_select(std::uint32_t index) { return change([&] { return engine_.grip_select(index); }); }
  std::string grip_set_mode(std::uint32_t code) { return change([&] { return engine_.grip_set_mode(code); }); }
  std::string grip_cycle_mode() { return change([&] { return engine_.grip_cycle_mode(); }); }
  std::string grip_drag(std::uint32_t index, double x, double y) {
    return change([&] { return engine_.grip_drag(index, x, y); });
  }
  std::string grip_edit_drag(double x, double y) { return change([&] { return engine_.grip_edit_drag(x, y); }); }

  // Snap lookups take the exclusive borrow.
  std::string query_snap(double x, double y) { return change([&] { return engine_.query_snap(x, y); }); }
  std::string query_snap_candidates(double x, double y) {
    return change([&] { return engine_.query_snap_candidates(x, y); });
  }
  std::string tracking_json() { return query([&] { return engine_.tracking_json(); }); }

  val display_list() { return query([&] { return text_to_js(engine_.display_list()); }); }
  // Lending inside a shared borrow touches only lent_, a field of this wrapper, not the engine.
  val display_list_binary() { return query([&] { return lend(engine_.display_list_binary()); }); }
  val display_list_binary_fast() { return query([&] { return lend(engine_.display_list_binary_fast()); }); }
  // Narrowed to 32 bits for the page, so the count is exact only below 2^32.
  std::uint32_t display_record_count() {
    return query([&] { return static_cast<std::uint32_t>(engine_.display_record_count()); });
  }
  std::string plot_to_svg() { return query([&] { return engine_.plot_to_svg(); }); }
  // Deltas borrow exclusively, in text and binary form alike.
  std::string display_list_delta(std::uint64_t since) {
    return change([&] { return engine_.display_list_delta(since); });
  }
  val display_list_delta_binary(std::uint64_t since) {
    // The binary delta is lent like the display list and freed by the next call.
    return change([&] { return lend(engine_.display_list_delta_binary(since)); });
  }

  // A string is read in slices during the load; any other value meets embind's string conversion
  // first.
  std::string load_dxf(val text) {
    if (!text.isString()) {
      const std::string refused = text.as<std::string>();  // refused as embind refuses it
      return change([&] { return engine_.load_dxf(refused); });
    }
    // The slices keep the JavaScript string and call into it while the engine reads, so those
    // calls run inside the exclusive borrow, and the whole text is never copied into the module.
    JsTextSlices slices(std::move(text));
    return change([&] { return engine_.load_dxf(slices); });
  }
  std::string load_dwg_bytes(val bytes, bool merge) {
    // One copy, straight from the array into the module's memory.
    const val length = bytes["length"];
    // A value without a numeric length gives size 0, and the engine then receives an empty span.
    const std::size_t size = length.isNumber() ? length.as<std::size_t>() : 0;
    // Left unwritten until the copy fills it: zeroing a large file first
    // would go over its memory twice.
    const std::unique_ptr<std::uint8_t[]> file(new std::uint8_t[size]);
    // TypedArray set copies every element of `bytes` into the view, which has exactly that length.
    if (size > 0) val(emscripten::typed_memory_view(size, file.get())).call<void>("set", bytes);
    // merge is passed through unchanged to the engine.
    return change([&] { return engine_.load_dwg_bytes({file.get(), size}, merge); });
  }
  // The saved DXF text is decoded straight from memory, whereas the wblock texts below cross
  // through embind's own string return.
  val save_dxf_to_string() { return query([&] { return text_to_js(engine_.save_dxf_to_string()); }); }
  std::string wblock_to_dxf_string(std::string ids) {
    return query([&] { return engine_.wblock_to_dxf_string(ids); });
  }
  std::string wblock_block_to_dxf_string(std::string name) {
    return query([&] { return engine_.wblock_block_to_dxf_string(name); });
  }
  std::string dxf_text_encoding(std::string head) {
    return query([&] { return engine_.dxf_text_encoding(head); });
  }

  // System variables cross by name as text, while ltscale, pickadd and pickfirst come back as
  // numbers.
  std::string get_sysvar(std::string name) { return query([&] { return engine_.get_sysvar(name); }); }
  std::string set_sysvar(std::string name, std::string value) {
    return change([&] { return engine_.set_sysvar(name, value); });
  }
  std::string sysvar_names() { return query([&] { return engine_.sysvar_names(); }); }
  double ltscale() { return query([&] { return engine_.ltscale(); }); }
  std::int64_t pickadd() { return query([&] { return engine_.pickadd(); }); }
  std::int64_t pickfirst() { return query([&] { return engine_.pickfirst(); }); }
  void set_osmode(std::int64_t value) { change([&] { engine_.set_osmode(value); }); }

};

}  // namespace

// Runs once when the module starts and binds each page-visible name to its wrapper or free
// function.
EMSCRIPTEN_BINDINGS(cad_engine) {
  using namespace emscripten;
  // modify_break is registered twice, once for each argument count, and embind dispatches on how
  // many arguments the page passes.
  class_<CadEngine>("CadEngine")
      .constructor<>()
      .function("clear", &CadEngine::clear)
      .function("entity_count", &CadEngine::entity_count)
      .function("data_version", &CadEngine::data_version)
      .function("release_after_failure", &CadEngine::release_after_failure)
      .function("is_modified", &CadEngine::is_modified)
      .function("filename", &CadEngine::filename)
      .function("set_filename", &CadEngine::set_filename)
      .function("park_document", &CadEngine::park_document)
      .function("resume_document", &CadEngine::resume_document)
      .function("drop_parked_document", &CadEngine::drop_parked_document)
      .function("extents_json", &CadEngine::extents_json)
      .function("entities_by_type", &CadEngine::entities_by_type)
      .function("entity_json", &CadEngine::entity_json)
      .function("set_entity_property", &CadEngine::set_entity_property)
      .function("export_entities_json", &CadEngine::export_entities_json)
      .function("import_entities_json", &CadEngine::import_entities_json)
      .function("undo", &CadEngine::undo)
      .function("redo", &CadEngine::redo)
      .function("can_undo", &CadEngine::can_undo)
      .function("can_redo", &CadEngine::can_redo)
      .function("layers_json", &CadEngine::layers_json)
      .function("layer_count", &CadEngine::layer_count)
      .function("create_layer", &CadEngine::create_layer)
      .function("add_layer", &CadEngine::add_layer)
      .function("delete_layer", &CadEngine::delete_layer)
      .function("rename_layer", &CadEngine::rename_layer)
      .function("set_current_layer", &CadEngine::set_current_layer)
      .function("set_layer_property", &CadEngine::set_layer_property)
      .function("mlstyle_list", &CadEngine::mlstyle_list)
      .function("mlstyle_set", &CadEngine::mlstyle_set)
      .function("mlstyle_remove", &CadEngine::mlstyle_remove)
      .function("mlstyle_set_current", &CadEngine::mlstyle_set_current)
      .function("alias_add", &CadEngine::alias_add)
      .function("alias_remove", &CadEngine::alias_remove)
      .function("alias_list", &CadEngine::alias_list)
      .function("command_table", &CadEngine::command_table)
      .function("alias_import_pgp", &CadEngine::alias_import_pgp)
      .function("alias_export_pgp", &CadEngine::alias_export_pgp)
      .function("set_canvas_size", &CadEngine::set_canvas_size)
      .function("set_view", &CadEngine::set_view)
      .function("view_json", &CadEngine::view_json)
      .function("frame_settings", &CadEngine::frame_settings)
      .function("zoom_at", &CadEngine::zoom_at)
      .function("pan", &CadEngine::pan)
      .function("zoom_window", &CadEngine::zoom_window)
      .function("zoom_center", &CadEngine::zoom_center)
      .function("zoom_scale", &CadEngine::zoom_scale)
      .function("zoom_extents", &CadEngine::zoom_extents)
      .function("zoom_previous", &CadEngine::zoom_previous)
      .function("screen_to_world", &CadEngine::screen_to_world)
      .function("world_to_screen", &CadEngine::world_to_screen)
      .function("orbit3d", &CadEngine::orbit3d)
      .function("pan3d", &CadEngine::pan3d)
      .function("zoom3d", &CadEngine::zoom3d)
      .function("reset_camera3d", &CadEngine::reset_camera3d)
      .function("camera_json", &CadEngine::camera_json)
      .function("visual_style", &CadEngine::visual_style)
      .function("set_visual_style", &CadEngine::set_visual_style)
      .function("render_state", &CadEngine::render_state)
      .function("modify_move", &CadEngine::modify_move)
      .function("modify_copy", &CadEngine::modify_copy)
      .function("modify_rotate", &CadEngine::modify_rotate)
      .function("modify_scale", &CadEngine::modify_scale)
      .function("modify_mirror", &CadEngine::modify_mirror)
      .function("modify_stretch", &CadEngine::modify_stretch)
      .function("modify_align", &CadEngine::modify_align)
      .function("modify_trim", &CadEngine::modify_trim)
      .function("modify_extend", &CadEngine::modify_extend)
      .function("modify_offset", &CadEngine::modify_offset)
      .function("modify_fillet", &CadEngine::modify_fillet)
      .function("modify_chamfer", &CadEngine::modify_chamfer)
      .function("modify_break", &CadEngine::modify_break)
      .function("modify_break", &CadEngine::modify_break_at)
      .function("modify_join", &CadEngine::modify_join)
      .function("modify_pedit", &CadEngine::modify_pedit)
      .function("modify_lengthen", &CadEngine::modify_lengthen)
      .function("dim_linear", &CadEngine::dim_linear)
      .function("dim_aligned", &CadEngine::dim_aligned)
      .function("dim_angular", &CadEngine::dim_angular)
      .function("dim_radius", &CadEngine::dim_radius)
      .function("dim_diameter", &CadEngine::dim_diameter)
      .function("regen_dimensions", &CadEngine::regen_dimensions)
      .function("modify_erase", &CadEngine::modify_erase)
      .function("modify_array_rect", &CadEngine::modify_array_rect)
      .function("modify_array_polar", &CadEngine::modify_array_polar)
      .function("modify_explode", &CadEngine::modify_explode)
      .function("modify_matchprop", &CadEngine::modify_matchprop)
      .function("modify_draworder", &CadEngine::modify_draworder)
      .function("register_block_definition", &CadEngine::register_block_definition)
      .function("define_attributes", &CadEngine::define_attributes)
      .function("xref_command", &CadEngine::xref_command)
      .function("purge", &CadEngine::purge)
      .function("layout_create", &CadEngine::layout_create)
      .function("layout_list", &CadEngine::layout_list)
      .function("layout_remove", &CadEngine::layout_remove)
      .function("layout_rename", &CadEngine::layout_rename)
      .function("layout_set_current", &CadEngine::layout_set_current)
      .function("get_current_layout", &CadEngine::get_current_layout)
      .function("set_layout_page_setup", &CadEngine::set_layout_page_setup)
      .function("enter_model_space", &CadEngine::enter_model_space)
      .function("enter_paper_space", &CadEngine::enter_paper_space)
      .function("enter_viewport", &CadEngine::enter_viewport)
      .function("get_space_mode", &CadEngine::get_space_mode)
      .function("register_viewport", &CadEngine::register_viewport)
      .function("unregister_viewport", &CadEngine::unregister_viewport)
      .function("layout_viewports", &CadEngine::layout_viewports)
      .function("set_layout_viewport", &CadEngine::set_layout_viewport)
      .function("begin_command", &CadEngine::begin_command)
      .function("click", &CadEngine::click)
      .function("pointer_move", &CadEngine::pointer_move)
      .function("enter_text", &CadEngine::enter_text)
      .function("right_click", &CadEngine::right_click)
      .function("cancel_command", &CadEngine::cancel_command)
      .function("command_state", &CadEngine::command_state)
      .function("last_command_name", &CadEngine::last_command_name)
      .function("repeat_last_command", &CadEngine::repeat_last_command)
      .function("execute_command", &CadEngine::execute_command)
      .function("run_lisp", &CadEngine::run_lisp)
      .function("select_window", &CadEngine::select_window)
      .function("select_by_ids", &CadEngine::select_by_ids)
      .function("selection_ids", &CadEngine::selection_ids)
      .function("command_selection_ids", &CadEngine::command_selection_ids)
      .function("clear_selection", &CadEngine::clear_selection)
      .function("grips_for", &CadEngine::grips_for)
      .function("grips_for_ids", &CadEngine::grips_for_ids)
      .function("entities_json", &CadEngine::entities_json)
      .function("merged_entities_json", &CadEngine::merged_entities_json)
      .function("grip_select", &CadEngine::grip_select)
      .function("grip_set_mode", &CadEngine::grip_set_mode)
      .function("grip_cycle_mode", &CadEngine::grip_cycle_mode)
      .function("grip_drag", &CadEngine::grip_drag)
      .function("grip_edit_drag", &CadEngine::grip_edit_drag)
      .function("query_snap", &CadEngine::query_snap)
      .function("query_snap_candidates", &CadEngine::query_snap_candidates)
      .function("tracking_json", &CadEngine::tracking_json)
      .function("display_list", &CadEngine::display_list)
      .function("display_list_binary", &CadEngine::display_list_binary)
      .function("display_list_binary_fast", &CadEngine::display_list_binary_fast)
      .function("display_record_count", &CadEngine::display_record_count)
      .function("plot_to_svg", &CadEngine::plot_to_svg)
      .function("display_list_delta", &CadEngine::display_list_delta)
      .function("display_list_delta_binary", &CadEngine::display_list_delta_binary)
      .function("load_dxf", &CadEngine::load_dxf)
      .function("load_dwg_bytes", &CadEngine::load_dwg_bytes)
      .function("save_dxf_to_string", &CadEngine::save_dxf_to_string)
      .function("wblock_to_dxf_string", &CadEngine::wblock_to_dxf_string)
      .function("wblock_block_to_dxf_string", &CadEngine::wblock_block_to_dxf_string)
      .function("dxf_text_encoding", &CadEngine::dxf_text_encoding)
      .function("executeCommandString", &CadEngine::execute_command_string)
      .function("get_sysvar", &CadEngine::get_sysvar)
      .function("set_sysvar", &CadEngine::set_sysvar)
      .function("sysvar_names", &CadEngine::sysvar_names)
      .function("ltscale", &CadEngine::ltscale)
      .function("pickadd", &CadEngine::pickadd)
      .function("pickfirst", &CadEngine::pickfirst)
      .function("set_osmode", &CadEngine::set_osmode);

  // The DWG capability tables and import report: stateless free functions.
  function("dwgVersionMatrixJson", &cad::dwg::version_matrix_json);
  function("dwgEntityMatrixJson", &cad::dwg::entity_matrix_json);
  function("dwgImportPathsJson", &cad::dwg::import_paths_json);
  function("dwgLimitationsJson", &cad::dwg::limitations_json);
  function("dwgHonestyMatrixJson", &cad::dwg::capability_matrix_json);
  function("dwgImportOptionsDefault", &cad::dwg::import_options_default_json);
  // The unary plus turns each captureless lambda into a plain function pointer, the form that
  // `function` registers.
  function("isDwgEntitySupported", +[](std::string name) { return cad::dwg::is_dwg_entity_supported(name); });
  function("simulateDwgImportReport", +[](std::string path, std::string version, std::string list, std::uint32_t ms) {
    // The simulated report is built and turned into JSON text within one call.
    return cad::dwg::report_json(cad::dwg::simulate_import_report(path, version, list, ms));
  });
  function("dwgImportRecommendation", +[](std::string report) { return cad::dwg::import_recommendation(report); });

  // A value_object crosses by value, as a plain {x, y} object, in both directions.
  value_object<cad::Point2D>("Point2D").field("x", &cad::Point2D::x).field("y", &cad::Point2D::y);
  // The converter's methods get camelCase names on the page.
  class_<cad::CoordinateConverter>("CoordinateConverter")
      .constructor<>()
      .function("setTransform", &cad::CoordinateConverter::set_transform)
      .function("screenToWorld", &cad::CoordinateConverter::screen_to_world)
      .function("worldToScreen", &cad::CoordinateConverter::world_to_screen);
}
