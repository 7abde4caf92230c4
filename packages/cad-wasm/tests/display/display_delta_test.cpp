/*
 * Tests the display deltas a page asks for after its last list: display_list_delta answers in JSON
 * and display_list_delta_binary in CDD1, a header, the removed ids as JSON, zero padding and a
 * CDB1 stream of changed records. Settled gives a drawing whose display has already been taken,
 * and its add_step and move_step make committed steps so the drawing records touched ids and moves
 * its version. The tests pin when an answer must instead ask for a full list: a first answer, a
 * since value above the version or older than the last answer, a layer change, a changed block
 * member, or too many touched ids. read_json_delta and read_binary_delta bring both forms to one
 * shape for comparison.
 */
#include <gtest/gtest.h>

#include <functional>

#include "cad/core/recorded_step.h"
#include "cad/engine/display/display_lists.h"
#include "display_fixture.h"

using namespace cad;
using namespace cad::display;
using namespace cad::display::testing;

namespace {

// Each call is itself an answer, so as the tests show it empties the drawing's touched-id set.
Json delta(Drawing& drawing, std::uint64_t since) { return Json::parse(display_list_delta(drawing, since)); }

// A drawing whose display has taken its first full list.
struct Settled : DisplayDrawing {
  // Taking the changes here marks the drawing as listed, so the first delta is not forced to a
  // full resync the way a new drawing's is.
  Settled() { drawing.take_display_changes(); }
  std::uint64_t version() const { return drawing.data_version(); }

  // One committed step that adds the entity, as a command would.
  template <class E>
  EntityId add_step(E entity, int n, const std::string& layer = "0") {
    // The step brackets the add so its commit records the new id among the touched ids and gives
    // the drawing a new version.
    RecordedStep step(drawing);
    const EntityId id = add(std::move(entity), n, layer);
    step.commit();
    return id;
  }
  // One committed step that moves the entity by (dx, 0).
  void move_step(const EntityId& id, double dx) {
    RecordedStep step(drawing, StepRecord::OneStep);
    // Copies the stored record, shifts it and writes it back inside one step; only block
    // references, points and lines move, and any other kind is written back unchanged.
    EntityRecord after = *doc().get_entity(id);
    visit_entity(
        [dx](auto& e) {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, BlockEntity>) e.insert_point.x += dx;
          if constexpr (std::is_same_v<T, PointEntity>) e.location.x += dx;
          if constexpr (std::is_same_v<T, Line>) {
            e.start.x += dx;
            e.end.x += dx;
          }
        },
        after);
    doc().replace_entity(id, after);
    step.commit();
  }
};

// A delta answer read back the way the page reads it, from either form.
struct ReadDelta {
  // Version, resync flag, removed ids as a JSON array, and records in the shape decode_cdb1 gives.
  std::uint64_t version = 0;
  bool full_resync = false;
  Json removed;
  std::vector<Json> records;
};

// The JSON answer, its records as the CDB1 reader would give them back.
ReadDelta read_json_delta(const std::string& text) {
  const Json answer = Json::parse(text);
  // The upserted records pass through as_cdb1_reads so they drop what the binary stream does not
  // carry and compare equal to decoded binary records.
  ReadDelta out{answer.at("version").get<std::uint64_t>(), answer.at("fullResync").get<bool>(), answer.at("removed"), {}};
  for (const Json& record : answer.at("upserted")) out.records.push_back(as_cdb1_reads(record));
  return out;
}

// The CDD1 answer: its header, the removed ids, the padding and the CDB1
// stream, each checked against the lengths the header gives.
ReadDelta read_binary_delta(const std::vector<std::uint8_t>& bytes) {
  ReadDelta out;
  // A header is 24 bytes; anything shorter fails the test and returns an empty ReadDelta rather
  // than reading past the end.
  if (bytes.size() < 24) {
    ADD_FAILURE() << "answer shorter than its header";
    return out;
  }
  EXPECT_EQ(read_u32(bytes, 0), kCdd1Magic);
  const std::uint32_t flags = read_u32(bytes, 4);
  // Only bit 0, the full-resync flag, may be set.
  EXPECT_EQ(flags & ~1u, 0u) << "unknown flags";
  out.full_resync = (flags & 1u) != 0;
  // The 64-bit version is two little-endian words, low word first.
  out.version = read_u32(bytes, 8) | std::uint64_t{read_u32(bytes, 12)} << 32;
  const std::size_t ids = read_u32(bytes, 16), stream = read_u32(bytes, 20);
  // The ids are rounded up to a multiple of 8 so the CDB1 stream starts on an 8-byte boundary: 2
  // bytes of ids give at = 24 + 8 = 32, and 9 bytes give 40.
  const std::size_t at = 24 + (ids + 7) / 8 * 8;
  EXPECT_EQ(at % 8, 0u);
  EXPECT_EQ(bytes.size(), at + stream) << "answer length disagrees with its header";
  // Stop before slicing when the lengths disagree, since the ranges below would run past the
  // bytes.
  if (bytes.size() != at + stream) return out;
  out.removed = Json::parse(bytes.begin() + 24, bytes.begin() + static_cast<std::ptrdiff_t>(24 + ids));
  for (std::size_t i = 24 + ids; i < at; ++i) EXPECT_EQ(bytes[i], 0) << "padding byte " << i;
  out.records = decode_cdb1(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end())).records;
  return out;
}

}  // namespace

// The answer to a drawing that has not been listed yet, byte by byte: the
// header, "[]" padded to 8 bytes, and the empty CDB1 stream.
TEST(DisplayDeltaBinary, AFullResyncCarriesNoIdsAndAnEmptyStream) {
  DisplayDrawing d;
  // Header words: the magic, flags 1, version 1 as low word 1 and high word 0, 2 bytes of ids, and
  // an 18-byte stream; 24 + 8 + 18 makes 50 bytes.
  const std::vector<std::uint8_t> expected = {
      0x43, 0x44, 0x44, 0x31, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 18, 0, 0, 0,  // header
      '[', ']', 0, 0, 0, 0, 0, 0,                                                            // removed ids
      0x43, 0x44, 0x42, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, '[', ']'};                 // CDB1
  EXPECT_EQ(display_list_delta_binary(d.drawing, 1), expected);
  EXPECT_EQ(read_binary_delta(display_list_delta_binary(d.drawing, 1)).full_resync, false)
      << "the flag is cleared by the answer";
}

// Each change made twice, on two drawings built alike: the JSON delta of one
// and the binary delta of the other read back to the same version, flag,
// removed ids and records, and both answers empty the touched-id set.
TEST(DisplayDeltaBinary, ReadsBackAsTheJsonDelta) {
  struct Case {
    const char* name;
    std::function<std::uint64_t(Settled&)> change;  // returns the version asked from
    bool full_resync;
    std::size_t removed, records;
  };
  // Each case changes a Settled drawing and returns the version to ask from; the flag and the
  // counts of removed ids and records are what both answers must show.
  const Case cases[] = {
      {"a moved line",
       [](Settled& d) {
         const EntityId id = d.add_step(make::line({0, 0, 0}, {1, 1, 0}), 1);
         // Taking the changes after the add leaves only the move in the set.
         d.drawing.take_display_changes();
         const std::uint64_t v = d.version();
         d.move_step(id, 5);
         return v;
       },
       false, 0, 1},
      {"an erased entity, one on a layer turned off and a new one of every form",
       [](Settled& d) {
         d.add_layer("Red", Color::aci(1), 35);
         d.add_layer("Off");
         d.layer("Off").on = false;
         d.add_step(make::circle({0, 0, 0}, 1), 1);
         d.drawing.take_display_changes();
         const std::uint64_t v = d.version();
         // One step erases the circle and adds five entities. The circle and the point on Off make
         // the 2 removed ids, and the text, polyline, hatch and arc make the 4 records.
         RecordedStep step(d.drawing, StepRecord::OneStep);
         d.doc().remove_entity(fixed_id(1));
         d.add(make::text({1, 2, 0}, "Ünïcode \"q\"", 2.5), 2, "Red");
         d.add(make::polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true), 3);
         d.add(make::hatch("SOLID", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}), 4);
         d.add(make::arc({1, 1, 0}, 2, 0.5, 1.5), 5);
         d.add(make::point({0, 0, 0}), 6, "Off");
         step.commit();
         return v;
       },
       false, 2, 4},
      {"a moved block reference with a nested one",
       [](Settled& d) {
         d.define("Inner", {d.add(make::line({0, 0, 0}, {1, 0, 0}), 1)});
         // The moved reference and the nested one at 3 are the 2 removed ids; Outer's point and
         // Inner's line are the 2 records.
         d.define("Outer", {d.add(make::point({5, 0, 0}), 2), d.add(make::block_reference("Inner", {1, 0, 0}, {}), 3)});
         const EntityId ref = d.add_step(make::block_reference("Outer", {0, 0, 0}, {}), 4);
         d.drawing.take_display_changes();
         const std::uint64_t v = d.version();
         d.move_step(ref, 10);
         return v;
       },
       false, 2, 2},
      {"a layer changed",
       [](Settled& d) {
         d.add_step(make::point({0, 0, 0}), 1);
         d.drawing.take_display_changes();
         const std::uint64_t v = d.version();
         RecordedStep step(d.drawing, StepRecord::OneStep);
         d.add(make::point({1, 0, 0}), 2);
         // A layer color change in the same step forces a full resync, so not even the added point
         // is sent as a record.
         d.layer("0").color = Color::aci(3);
         step.commit();
         return v;
       },
       true, 0, 0},
      {"since the current version",
       [](Settled& d) {
         d.add_step(make::point({0, 0, 0}), 1);
         // Asking from the version reached after the step yields an empty answer without a resync.
         return d.version();
       },
       false, 0, 0},
  };
  for (const Case& c : cases) {
    // Two drawings are built alike because each answer empties its drawing's set, so one drawing
    // cannot be asked twice.
    Settled for_json, for_binary;
    const std::uint64_t since = c.change(for_json);
    ASSERT_EQ(c.change(for_binary), since) << c.name;
    const ReadDelta json = read_json_delta(display_list_delta(for_json.drawing, since));
    const ReadDelta binary = read_binary_delta(display_list_delta_binary(for_binary.drawing, since));
    EXPECT_EQ(json.full_resync, c.full_resync) << c.name;
    EXPECT_EQ(json.removed.size(), c.removed) << c.name;
    EXPECT_EQ(json.records.size(), c.records) << c.name;
    EXPECT_EQ(binary.version, json.version) << c.name;
    EXPECT_EQ(binary.full_resync, json.full_resync) << c.name;
    EXPECT_EQ(binary.removed, json.removed) << c.name;
    ASSERT_EQ(binary.records.size(), json.records.size()) << c.name;
    for (std::size_t i = 0; i < json.records.size(); ++i)
      EXPECT_EQ(binary.records[i], json.records[i]) << c.name << " record " << i << ": " << json_text(binary.records[i])
                                                    << "\n  vs " << json_text(json.records[i]);
    // The binary answer must empty the set and record the version it answered at, just as the JSON
    // answer does.
    EXPECT_TRUE(for_binary.drawing.dirty().empty()) << c.name;
    EXPECT_EQ(for_binary.drawing.display_taken_version(), for_binary.version()) << c.name;
  }
}

TEST(DisplayDelta, ANewDrawingAsksForAFullList) {
  DisplayDrawing d;
  // A drawing never listed answers with a full resync at version 1 even when asked from 1.
  EXPECT_EQ(display_list_delta(d.drawing, 1), R"({"fullResync":true,"removed":[],"upserted":[],"version":1})");
  EXPECT_EQ(display_list_delta(d.drawing, 1), R"({"fullResync":false,"removed":[],"upserted":[],"version":1})")
      << "the flag is cleared by the answer";
}

TEST(DisplayDelta, SinceAtOrAboveTheVersion) {
  Settled d;
  d.add_step(make::point({0, 0, 0}), 1);
  const std::uint64_t v = d.version();
  // Asking from above the current version forces a full resync.
  EXPECT_EQ(delta(d.drawing, v + 1)["fullResync"], true);
  d.add_step(make::point({0, 0, 0}), 2);
  // Asking from exactly the current version returns no records and no resync.
  const Json same = delta(d.drawing, d.version());
  EXPECT_EQ(same["fullResync"], false);
  EXPECT_TRUE(same["upserted"].empty());
  EXPECT_TRUE(d.drawing.dirty().empty()) << "every answer empties the set";
}

TEST(DisplayDelta, AddedAndErasedEntitiesInIdOrder) {
  Settled d;
  const std::uint64_t v0 = d.version();
  // Added as 2 then 1, they come back as 1 then 2.
  d.add_step(make::point({2, 0, 0}), 2);
  d.add_step(make::point({1, 0, 0}), 1);
  const Json added = delta(d.drawing, v0);
  EXPECT_EQ(added["fullResync"], false);
  EXPECT_EQ(added["version"], d.version());
  ASSERT_EQ(added["upserted"].size(), 2u);
  EXPECT_EQ(added["upserted"][0]["id"], fixed_id(1).to_string()) << "ids in ascending text order";
  EXPECT_EQ(added["upserted"][1]["id"], fixed_id(2).to_string());
  // Upserted records are the full JSON display records, geometry included, not the binary-reduced
  // form.
  EXPECT_EQ(added["upserted"][0]["geometry"]["x"], 1.0) << "full display records";

  const std::uint64_t v1 = d.version();
  RecordedStep erase(d.drawing, StepRecord::OneStep);
  d.doc().remove_entity(fixed_id(2));
  erase.commit();
  const Json removed = delta(d.drawing, v1);
  // The erased entity appears only in removed.
  EXPECT_EQ(json_text(removed["removed"]), "[\"" + fixed_id(2).to_string() + "\"]");
  EXPECT_TRUE(removed["upserted"].empty());
}

TEST(DisplayDelta, AnEntityOnAnOffLayerIsRemoved) {
  Settled d;
  d.add_layer("Off");
  d.layer("Off").on = false;
  const std::uint64_t v = d.version();
  d.add_step(make::point({0, 0, 0}), 1, "Off");
  // The point on the off layer is not shown, so its id is sent as removed, not as upserted.
  EXPECT_EQ(json_text(delta(d.drawing, v)["removed"]), "[\"" + fixed_id(1).to_string() + "\"]");
}

TEST(DisplayDelta, MovingABlockReferenceRemovesItAndItsNestedReferences) {
  Settled d;
  d.define("Inner", {d.add(make::point({0, 0, 0}), 1)});
  d.define("Outer", {d.add(make::point({5, 0, 0}), 2), d.add(make::block_reference("Inner", {1, 0, 0}, {}), 3)});
  const EntityId ref = d.add_step(make::block_reference("Outer", {0, 0, 0}, {}), 4);
  d.drawing.take_display_changes();
  const std::uint64_t v = d.version();
  d.move_step(ref, 10);
  const Json moved = delta(d.drawing, v);
  // The reference and the nested reference at 3 are removed so their old copies go. The points
  // come back moved: Outer's at 5 + 10 = 15, and Inner's at 0 + 1 + 10 = 11, tagged with the
  // nested reference as insert_id.
  EXPECT_EQ(json_text(moved["removed"]), "[\"" + ref.to_string() + "\",\"" + fixed_id(3).to_string() + "\"]");
  ASSERT_EQ(moved["upserted"].size(), 2u);
  EXPECT_EQ(moved["upserted"][0]["x"], 15.0);
  EXPECT_EQ(moved["upserted"][0]["insert_id"], ref.to_string());
  EXPECT_EQ(moved["upserted"][1]["x"], 11.0);
  EXPECT_EQ(moved["upserted"][1]["insert_id"], fixed_id(3).to_string());
}

TEST(DisplayDelta, FullResyncCases) {
  {
    Settled d;  // more than 2000 touched ids
    const std::uint64_t v = d.version();
    RecordedStep step(d.drawing);
    // 2001 new ids in one step pass the 2000 limit and, on an otherwise empty drawing, are more
    // than half of it.
    for (int i = 1; i <= 2001; ++i) d.add(make::point({0, 0, 0}), i);
    step.commit();
    EXPECT_EQ(delta(d.drawing, v)["fullResync"], true);
  }
  {
    Settled d;  // exactly 2000 still goes as a delta
    const std::uint64_t v = d.version();
    RecordedStep step(d.drawing);
    for (int i = 1; i <= 2000; ++i) d.add(make::point({0, 0, 0}), i);
    step.commit();
    const Json answer = delta(d.drawing, v);
    EXPECT_EQ(answer["fullResync"], false);
    EXPECT_EQ(answer["upserted"].size(), 2000u);
  }
}

// Undo and redo tell the display the entities of the step they move, as the
// step's own commit did.
TEST(DisplayDelta, UndoAndRedoAreDeltas) {
  Settled d;
  const std::uint64_t v = d.version();
  const EntityId id = d.add_step(make::point({0, 0, 0}), 1);
  // Undoing the add sends its id as removed without a resync.
  d.drawing.undo();
  const Json undone = delta(d.drawing, v);
  EXPECT_EQ(undone["fullResync"], false);
  EXPECT_EQ(json_text(undone["removed"]), "[\"" + id.to_string() + "\"]");
  EXPECT_TRUE(undone["upserted"].empty());
  const std::uint64_t before_redo = d.version();
  d.drawing.redo();
  // Asked from the version after the undo, the redo upserts the point again.
  const Json redone = delta(d.drawing, before_redo);
  EXPECT_EQ(redone["fullResync"], false);
  ASSERT_EQ(redone["upserted"].size(), 1u);
  EXPECT_EQ(redone["upserted"][0]["id"], id.to_string());
}

// Past 2000 ids a delta is still sent while it holds at most half the
// drawing: moving 2500 of 6000 entities, undoing that, and erasing 2500 are
// deltas; moving 3001 is a full list.
TEST(DisplayDelta, APartOfALargeDrawingIsADelta) {
  Settled d;
  {
    RecordedStep step(d.drawing);
    for (int i = 1; i <= 6000; ++i) d.add(make::point({double(i), 0, 0}), i);
    step.commit();
  }
  // Taking the 6000 adds leaves each later delta to count only its own step.
  d.drawing.take_display_changes();
  const auto move_points = [&](int from, int to) {
    RecordedStep step(d.drawing, StepRecord::OneStep);
    for (int i = from; i <= to; ++i) {
      EntityRecord after = *d.doc().get_entity(fixed_id(i));
      entity_if<PointEntity>(after)->location.y = 5;
      d.doc().replace_entity(fixed_id(i), after);
    }
    step.commit();
  };
  std::uint64_t v = d.version();
  move_points(1, 2500);
  const Json moved = delta(d.drawing, v);
  // 2500 of 6000 is within half, 3000, so this stays a delta.
  EXPECT_EQ(moved["fullResync"], false);
  EXPECT_EQ(moved["upserted"].size(), 2500u);
  v = d.version();
  d.drawing.undo();
  const Json undone = delta(d.drawing, v);
  EXPECT_EQ(undone["fullResync"], false);
  EXPECT_EQ(undone["upserted"].size(), 2500u);
  // The first record is point 1 with y back at 0.
  EXPECT_EQ(undone["upserted"][0]["y"], 0.0);
  v = d.version();
  // 3001 touched ids exceed half of 6000, so this answer is a full resync.
  move_points(1, 3001);
  EXPECT_EQ(delta(d.drawing, v)["fullResync"], true);

  // Erasing 2500 of them is measured against the 6000 they were taken from.
  v = d.version();
  {
    RecordedStep step(d.drawing, StepRecord::OneStep);
    for (int i = 1; i <= 2500; ++i) d.doc().remove_entity(fixed_id(i));
    step.commit();
  }
  const Json erased = delta(d.drawing, v);
  // Against the 3500 left after the erase, half would be 1750 and 2500 would force a resync; the
  // answer stays a delta because the 6000 they were taken from are counted.
  EXPECT_EQ(erased["fullResync"], false);
  EXPECT_EQ(erased["removed"].size(), 2500u);
}

// The limit counts the ids of every step since the last answer, each once.
TEST(DisplayDelta, TheLimitCountsEveryStepSinceTheLastAnswer) {
  const auto steps_of = [](Settled& d, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [first, last] : ranges) {
      RecordedStep step(d.drawing, StepRecord::OneStep);
      for (int i = first; i <= last; ++i) {
        // Existing ids are replaced and new ones added, so one id can be touched in more than one
        // step.
        if (d.doc().get_entity(fixed_id(i))) d.doc().replace_entity(fixed_id(i), make::point({1, 1, 0}));
        else d.add(make::point({0, 0, 0}), i);
      }
      step.commit();
    }
  };
  {
    Settled d;
    const std::uint64_t v = d.version();
    // 1000 + 1000 ids, then 11 already met, give 2000 distinct ids.
    steps_of(d, {{1, 1000}, {1001, 2000}, {1990, 2000}});
    const Json answer = delta(d.drawing, v);
    EXPECT_EQ(answer["fullResync"], false) << "ids met again count once";
    EXPECT_EQ(answer["upserted"].size(), 2000u);
  }
  {
    Settled d;
    const std::uint64_t v = d.version();
    // 2001 distinct ids across two steps pass the limit, though neither step alone does.
    steps_of(d, {{1, 1000}, {1001, 2001}});
    EXPECT_EQ(delta(d.drawing, v)["fullResync"], true);
    steps_of(d, {{2002, 2002}});
    // Asking from one below the current version reaches only the step that added 2002.
    const Json next = delta(d.drawing, d.version() - 1);
    EXPECT_EQ(next["fullResync"], false) << "the next answer starts counting afresh";
    EXPECT_EQ(next["upserted"].size(), 1u);
  }
}

TEST(DisplayDelta, SinceOlderThanTheLastAnswerIsAFullResync) {
  Settled d;
  const std::uint64_t v0 = d.version();
  d.add_step(make::point({0, 0, 0}), 1);
  EXPECT_EQ(delta(d.drawing, v0)["fullResync"], false);
  // The answer records the version it answered at, so v0 is now older than the last answer.
  EXPECT_EQ(d.drawing.display_taken_version(), d.version());
  d.add_step(make::point({0, 0, 0}), 2);
  // The set no longer holds entity 1: a page still at v0 would miss it.
  EXPECT_EQ(delta(d.drawing, v0)["fullResync"], true);
}

TEST(DisplayDelta, AChangedBlockMemberAsksForAFullList) {
  Settled d;
  // The member is added and the block defined outside any step; only the move is committed, and
  // though it touches a single id the answer is a full resync.
  const EntityId member = d.add(make::point({0, 0, 0}), 1);
  d.define("B", {member});
  d.add(make::block_reference("B", {0, 0, 0}, {}), 2);
  d.add(make::block_reference("B", {9, 0, 0}, {}), 3);
  const std::uint64_t v = d.version();
  d.move_step(member, 1);
  EXPECT_EQ(delta(d.drawing, v)["fullResync"], true);
}
