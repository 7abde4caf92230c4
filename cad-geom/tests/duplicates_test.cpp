// Duplicate lines and circles: which of each pair goes, and that the bucketed
// search removes exactly what comparing every pair removes.
#include "cad/geom/duplicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "cad/core/entity_factory.h"

using namespace cad;

namespace {

// A compact shape description turned into an entity by draw.
struct Shape {
  // L is a line, C a circle and A an arc.
  enum Kind { L, C, A } kind;
  double x0, y0, x1, y1;  // a line's ends; a circle's or arc's centre and radius in x1
};

struct Case {
  const char* label;
  std::vector<Shape> shapes;  // in drawing order
  // Indexes into shapes of the entities expected to be removed; their order here does not matter.
  std::vector<std::size_t> removed;
  // Passed on as the tolerance argument of both searches.
  double tolerance = 1e-4;
};

// Adds the shapes in order, so their ids follow drawing order. Arcs all run from angle 0 to 1.
std::vector<EntityId> draw(Document& doc, const std::vector<Shape>& shapes) {
  std::vector<EntityId> ids;
  for (const Shape& s : shapes) {
    if (s.kind == Shape::L) ids.push_back(doc.add_entity(make::line({s.x0, s.y0, 0}, {s.x1, s.y1, 0})));
    else if (s.kind == Shape::C) ids.push_back(doc.add_entity(make::circle({s.x0, s.y0, 0}, s.x1)));
    else ids.push_back(doc.add_entity(make::arc({s.x0, s.y0, 0}, s.x1, 0, 1)));
  }
  return ids;
}

TEST(DuplicateEntities, WhichOfAPairGoes) {
  using S = Shape;
  // Worked cases. A line starting 0.001 inside (0,0)-(10,0) is covered by it and goes, even though
  // it was drawn later. One starting at -0.001 sticks out past the tolerance, so instead it covers
  // the first line, and the first goes. A short piece drawn before a long line goes, not the long
  // line. In the turn-of-direction case the two lines slope opposite ways, so their directions lie
  // either side of the horizontal, yet their ends differ by at most 3e-5 and one goes. With zero
  // tolerance a 1e-9 shift saves a line, while the exact reversed copy goes.
  const Case cases[] = {
      {"identical lines: the later", {{S::L, 0, 0, 10, 0}, {S::L, 0, 0, 10, 0}}, {1}},
      {"reversed lines: the later", {{S::L, 0, 0, 10, 0}, {S::L, 10, 0, 0, 0}}, {1}},
      {"ends within the tolerance", {{S::L, 0, 0, 10, 0}, {S::L, 0.00005, 0, 10, 0.00005}}, {1}},
      {"ends beyond the tolerance", {{S::L, 0, 0, 10, 0}, {S::L, 0.001, 0, 10, 0}}, {1}},
      {"ends beyond the tolerance, not covered", {{S::L, 0, 0, 10, 0}, {S::L, -0.001, 0, 10, 0}}, {0}},
      {"short on long drawn later", {{S::L, 0, 0, 10, 0}, {S::L, 2, 0, 5, 0}}, {1}},
      {"short on long drawn first: the short, not the long", {{S::L, 2, 0, 5, 0}, {S::L, 0, 0, 10, 0}}, {0}},
      {"overlapping, neither covers", {{S::L, 0, 0, 10, 0}, {S::L, 5, 0, 15, 0}}, {}},
      {"touching end to end", {{S::L, 0, 0, 10, 0}, {S::L, 10, 0, 20, 0}}, {}},
      {"parallel beside", {{S::L, 0, 0, 10, 0}, {S::L, 0, 0.001, 10, 0.001}}, {}},
      {"slanted cover", {{S::L, 0, 0, 30, 40}, {S::L, 3, 4, 6, 8}}, {1}},
      {"a point-like line covers nothing", {{S::L, 1, 1, 1, 1}, {S::L, 1, 1, 1, 1}, {S::L, 0, 1, 2, 1}}, {1, 0}},
      {"removed lines compare no more",
       {{S::L, 2, 0, 4, 0}, {S::L, 0, 0, 10, 0}, {S::L, 1, 0, 9, 0}, {S::L, 2, 0, 4, 0}},
       {0, 2, 3}},
      {"circles: the later", {{S::C, 5, 5, 2, 0}, {S::C, 5.00001, 5, 2.00001, 0}}, {1}},
      {"circles of other radii stay", {{S::C, 5, 5, 2, 0}, {S::C, 5, 5, 3, 0}}, {}},
      {"arcs are not compared", {{S::A, 5, 5, 2, 0}, {S::A, 5, 5, 2, 0}}, {}},
      {"a line and a circle", {{S::L, 0, 0, 2, 0}, {S::C, 0, 0, 2, 0}}, {}},
      {"lines across the turn of direction",
       {{S::L, -10, 0.00001, 10, -0.00001}, {S::L, -10, -0.00002, 10, 0.00002}},
       {1}},
      {"zero tolerance: exact copies only", {{S::L, 0, 0, 10, 0}, {S::L, 0, 0, 10, 1e-9}, {S::L, 10, 0, 0, 0}}, {2}, 0},
      {"a wide tolerance", {{S::L, 0, 0, 10, 0}, {S::L, 0, 0.4, 10, -0.4}}, {1}, 0.5},
  };
  for (const Case& c : cases) {
    Document doc;
    const std::vector<EntityId> ids = draw(doc, c.shapes);
    std::vector<EntityId> expected;
    // Expected ids are collected in drawing order, which is the order both searches are required
    // to return.
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (std::find(c.removed.begin(), c.removed.end(), i) != c.removed.end()) expected.push_back(ids[i]);
    // The pairwise search is the reference; the bucketed one must return exactly the same list.
    EXPECT_EQ(geom::duplicate_entities_pairwise(doc, ids, c.tolerance), expected) << c.label;
    EXPECT_EQ(geom::duplicate_entities(doc, ids, c.tolerance), expected) << c.label;
  }
}

TEST(DuplicateEntities, OnlyTheGivenEntitiesAndOneSpace) {
  Document doc;
  const EntityId a = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId b = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId c = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  // Only the listed ids take part: b is a copy, yet only c, the later of a and c, goes.
  EXPECT_EQ(geom::duplicate_entities(doc, {a, c}, 1e-4), (std::vector<EntityId>{c}));
  // The list order is reversed, but the answer is the same because drawing order decides.
  EXPECT_EQ(geom::duplicate_entities(doc, {c, a}, 1e-4), (std::vector<EntityId>{c})) << "drawing order decides";
  // b alone has no partner, and the empty id is passed over.
  EXPECT_EQ(geom::duplicate_entities(doc, {b, EntityId{}}, 1e-4), std::vector<EntityId>{});

  // After b moves into a paper layout it is not paired with a or c in model space, so only c goes.
  const LayoutId sheet = std::get<LayoutId>(doc.change_layouts().create("Sheet"));
  EntityRecord on_sheet = *doc.get_entity(b);
  props(on_sheet).space = Space::paper(sheet);
  doc.replace_entity(b, std::move(on_sheet));
  EXPECT_EQ(geom::duplicate_entities(doc, geom::drawn_entities(doc), 1e-4), (std::vector<EntityId>{c}));
}

// The whole drawing in drawing order is read by a walk, any other list by
// its ids: both answer alike, and a block's members are never compared.
TEST(DuplicateEntities, TheWholeDrawingAndOtherListsAnswerAlike) {
  Document doc;
  const EntityId a = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId member = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  const EntityId b = doc.add_entity(make::line({10, 0, 0}, {0, 0, 0}));
  const EntityId c = doc.add_entity(make::circle({5, 5, 0}, 2));
  const EntityId d = doc.add_entity(make::circle({5, 5, 0}, 2));
  // The middle copy becomes a block member: it drops out of drawn_entities and, as the rows below
  // require, is never compared.
  doc.set_block_member(member, true);
  const std::vector<EntityId> drawn = geom::drawn_entities(doc);
  ASSERT_EQ(drawn, (std::vector<EntityId>{a, b, c, d}));
  // Each list must give the same answer from both searches. A repeated id and a reversed list
  // change nothing, and a copy goes only when its partner is also listed.
  const struct {
    const char* label;
    std::vector<EntityId> ids;
    std::vector<EntityId> removed;
  } cases[] = {
      {"the whole drawing", drawn, {b, d}},
      {"reversed", {d, c, b, a}, {b, d}},
      {"with a block member", {a, member, b, c, d}, {b, d}},
      {"the same id twice", {a, b, b, c, d}, {b, d}},
      {"all but the last", {a, b, c}, {b}},
      {"all but the first", {b, c, d}, {d}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(geom::duplicate_entities(doc, row.ids, 1e-4), row.removed) << row.label;
    EXPECT_EQ(geom::duplicate_entities_pairwise(doc, row.ids, 1e-4), row.removed) << row.label;
  }
  // The overload without a list reads the whole drawing.
  EXPECT_EQ(geom::duplicate_entities(doc, 1e-4), (std::vector<EntityId>{b, d})) << "no list";
}

// Block members do not count as drawn, so a drawing holding only one reports none.
TEST(DuplicateEntities, WhetherAnyEntityIsDrawn) {
  Document doc;
  EXPECT_FALSE(geom::has_drawn_entity(doc)) << "empty";
  const EntityId member = doc.add_entity(make::line({0, 0, 0}, {10, 0, 0}));
  doc.set_block_member(member, true);
  EXPECT_FALSE(geom::has_drawn_entity(doc)) << "only a block member";
  doc.add_entity(make::circle({5, 5, 0}, 2));
  EXPECT_TRUE(geom::has_drawn_entity(doc)) << "a member and a circle";
}

// Near copies, covered pieces, short lines, lines far from the origin and
// lines across the turn of direction, mixed with circles: the buckets find
// every pair the pairwise rule finds.
TEST(DuplicateEntities, BucketsAgreeWithPairs) {
  // A fixed seed keeps the random drawing the same on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Zero tolerance is included, so exact-match handling is compared too.
  for (const double tolerance : {0.0, 1e-4, 0.01, 0.3}) {
    // A spread of 1e5 puts lines far from the origin, where coordinates are large beside the
    // tolerance.
    for (const double spread : {10.0, 1e5}) {
      Document doc;
      std::vector<EntityId> ids;
      for (int i = 0; i < 2500; ++i) {
        const double x = spread * unit(random), y = spread * unit(random);
        // About a fifth of the lines are nearly horizontal, within ±5e-6 rad, so their directions
        // straddle angle 0.
        const double angle = unit(random) < 0.2 ? (unit(random) - 0.5) * 1e-5 : std::numbers::pi * unit(random);
        // About a fifth are shorter than three tolerances.
        const double length = unit(random) < 0.2 ? tolerance * 3 * unit(random) : 50 * unit(random);
        const double dx = length * std::cos(angle), dy = length * std::sin(angle);
        if (unit(random) < 0.15) {
          ids.push_back(doc.add_entity(make::circle({x, y, 0}, length)));
          // A second circle shifted by 0.7 tolerance, within reach of a match.
          if (unit(random) < 0.5) ids.push_back(doc.add_entity(make::circle({x + tolerance * 0.7, y, 0}, length)));
          continue;
        }
        ids.push_back(doc.add_entity(make::line({x, y, 0}, {x + dx, y + dy, 0})));
        const double pick = unit(random);
        // Jitter stays within ±0.8 of the tolerance.
        const double jitter = tolerance * (unit(random) - 0.5) * 1.6;
        if (pick < 0.3) {  // a near copy, maybe reversed
          if (unit(random) < 0.5) ids.push_back(doc.add_entity(make::line({x + dx, y + dy + jitter, 0}, {x, y, 0})));
          else ids.push_back(doc.add_entity(make::line({x + jitter, y, 0}, {x + dx, y + dy - jitter, 0})));
        } else if (pick < 0.6) {  // a piece lying on it, before or after
          // s and e, with s ≤ e, pick a sub-span of the line for the piece, shifted sideways at
          // its start by the jitter.
          const double s = unit(random), e = s + (1 - s) * unit(random);
          const EntityRecord piece = make::line({x + s * dx, y + s * dy + jitter, 0}, {x + e * dx, y + e * dy, 0});
          ids.push_back(doc.add_entity(piece));
          // Half the pieces are moved to the start of the draw order, so they come before the line
          // they lie on.
          if (unit(random) < 0.5) doc.move_in_draw_order({ids.back()}, DrawOrderMove::ToStart);
        }
      }
      const auto pairwise = geom::duplicate_entities_pairwise(doc, ids, tolerance);
      // The drawing must contain duplicates, or the comparisons below would hold trivially.
      EXPECT_FALSE(pairwise.empty());
      EXPECT_EQ(geom::duplicate_entities(doc, ids, tolerance), pairwise)
          << "tolerance " << tolerance << ", spread " << spread;
      EXPECT_EQ(geom::duplicate_entities(doc, tolerance), pairwise)
          << "the whole drawing, tolerance " << tolerance << ", spread " << spread;
    }
  }
}

}  // namespace
