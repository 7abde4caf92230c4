// Leader records: LEADER (a plain leader, kept as a multileader of one line
// with the LEADER's own values beside it) and MULTILEADER, both as other
// programs write it (its leaders and text inside a context block) and as
// this program wrote it before (its leaders as flat point lists).
#include <cmath>

#include "cad/core/entity_factory.h"
#include "dxf_entity_records.h"

namespace cad::dxf {
namespace {

constexpr Point3D kNoPoint{0, 0, 0};

// The LEADER's vertices: each 10 starts one, its 20 and 30 complete it.
std::vector<Point3D> leader_vertices(const Record& r) {
  std::vector<Point3D> vertices;
  for (const Pair& p : r.body()) {
    if (p.code != 10 && p.code != 20 && p.code != 30) continue;
    const double v = parse_real_value(p.value).value_or(0.0);
    if (p.code == 10) vertices.push_back({v, 0, 0});
    else if (!vertices.empty()) (p.code == 20 ? vertices.back().y : vertices.back().z) = v;
  }
  return vertices;
}

// A multileader that this program wrote: a 10 point opens a leader line at
// its arrowhead, its first vertex; 11 points continue the line; 291 and the
// 14 vector give the dogleg of the line they follow.
void flat_leader_lines(const Record& r, MLeader& m) {
  std::optional<std::int32_t> open_code;
  Point3D point;
  const auto commit = [&] {
    if (!open_code) return;
    if (*open_code == 10 || m.leaders.empty()) {
      m.leaders.emplace_back();
      m.leaders.back().arrow_head_position = point;
    }
    m.leaders.back().vertices.push_back(point);
    open_code.reset();
  };
  for (const Pair& p : r.body()) {
    const double v = parse_real_value(p.value).value_or(0.0);
    if (p.code == 10 || p.code == 11) commit(), open_code = p.code, point = {v, 0, 0};
    else if (open_code && p.code == *open_code + 10) point.y = v;
    else if (open_code && p.code == *open_code + 20) point.z = v, commit();
    else {
      commit();
      if (m.leaders.empty()) continue;
      if (p.code == 291) m.leaders.back().has_dogleg = v != 0.0;
      else if (p.code == 14) m.leaders.back().dogleg_vector.x = v;
      else if (p.code == 24) m.leaders.back().dogleg_vector.y = v;
    }
  }
  commit();
}

// The pairs between an opening marker ("CONTEXT_DATA{", "LEADER{",
// "LEADER_LINE{") and its closing "}", each of which is one code of its own.
struct Span {
  std::size_t begin = 0, end = 0;
};

bool opens(const Pair& p) { return !p.value.empty() && p.value.back() == '{' && p.code >= 300 && p.code <= 304; }
bool closes(const Pair& p) { return p.value == "}" && p.code >= 301 && p.code <= 305; }

// The end of the span opened at `open` (the index of its closing pair, or
// the end of the pairs when it is never closed).
std::size_t span_end(Pairs pairs, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < pairs.size(); ++i) {
    if (opens(pairs[i])) ++depth;
    else if (closes(pairs[i]) && --depth == 0) return i;
  }
  return pairs.size();
}

std::optional<Span> find_span(Pairs pairs, std::string_view marker, std::size_t from = 0) {
  for (std::size_t i = from; i < pairs.size(); ++i)
    if (opens(pairs[i]) && pairs[i].value == marker) return Span{i, span_end(pairs, i)};
  return std::nullopt;
}

// The values at the top level of a span, nested spans passed over: the
// first of a code, or a point of the codes x, x + 10, x + 20 (absent when
// its x is).
struct Reading {
  Pairs pairs;
  Span span;
  template <class F>
  void each(F&& f) const {
    for (std::size_t i = span.begin + 1; i < span.end && i < pairs.size(); ++i) {
      if (opens(pairs[i])) {
        i = span_end(pairs, i);
        continue;
      }
      f(pairs[i]);
    }
  }
  std::optional<double> real(std::int32_t code) const {
    std::optional<double> found;
    each([&](const Pair& p) {
      if (!found && p.code == code) found = parse_real_value(p.value);
    });
    return found;
  }
  std::optional<Point3D> point(std::int32_t x) const {
    std::optional<double> px, py, pz;
    each([&](const Pair& p) {
      if (p.code == x && !px) px = parse_real_value(p.value);
      else if (p.code == x + 10 && !py) py = parse_real_value(p.value);
      else if (p.code == x + 20 && !pz) pz = parse_real_value(p.value);
    });
    if (!px) return std::nullopt;
    return Point3D{*px, py.value_or(0.0), pz.value_or(0.0)};
  }
  std::optional<std::string> text(std::int32_t code) const {
    std::optional<std::string> found;
    each([&](const Pair& p) {
      if (!found && p.code == code) found = unescape(p.value);
    });
    return found;
  }
};

// MTEXT attachment (1 top left ... 9 bottom right) as a text's alignments.
void attach(TextEntity& t, std::int32_t attachment) {
  const std::int32_t a = attachment >= 1 && attachment <= 9 ? attachment - 1 : 0;
  t.alignment_h = a % 3;
  t.alignment_v = a / 3 == 0 ? 3 : a / 3 == 1 ? 2 : 0;
}

// A multileader as other programs write it: a context block holding the
// text and, per leader, its landing point, dogleg and leader lines; each
// line runs from its arrowhead (its first vertex) through its vertices to
// the landing, and on along the dogleg.
void context_leader_lines(const Record& r, Span context, MLeader& m) {
  const Pairs pairs = r.body();
  const Reading ctx{pairs, context};
  // The multileader's own values follow its context block.
  const Reading own{pairs, {context.end, pairs.size()}};
  m.style.name = own.text(2).value_or(m.style.name);
  m.style.arrow_size = ctx.real(140).value_or(own.real(42).value_or(2.5));
  m.style.landing_gap = ctx.real(145).value_or(0.0);
  m.style.text_height = ctx.real(41).value_or(2.5);
  m.style.dogleg_length = own.real(41).value_or(0.0);
  const bool dogleg_enabled = own.real(291).value_or(1.0) != 0.0;
  std::size_t from = context.begin + 1;
  while (const auto leader = find_span(pairs.first(context.end), "LEADER{", from)) {
    from = leader->end + 1;
    const Reading branch{pairs, *leader};
    const std::optional<Point3D> landing = branch.point(10);
    const double dogleg_length = branch.real(40).value_or(m.style.dogleg_length);
    const Point3D direction = branch.point(11).value_or(Point3D{1, 0, 0});
    const bool has_dogleg = dogleg_enabled && branch.real(291).value_or(0.0) != 0.0;
    bool first_line = true;
    std::size_t line_from = leader->begin + 1;
    while (const auto line = find_span(pairs.first(leader->end), "LEADER_LINE{", line_from)) {
      line_from = line->end + 1;
      MLeaderLine out;
      for (std::size_t i = line->begin + 1; i < line->end; ++i) {
        const Pair& p = pairs[i];
        const double v = parse_real_value(p.value).value_or(0.0);
        if (p.code == 10) out.vertices.push_back({v, 0, 0});
        else if (!out.vertices.empty() && p.code == 20) out.vertices.back().y = v;
        else if (!out.vertices.empty() && p.code == 30) out.vertices.back().z = v;
      }
      if (landing) out.vertices.push_back(*landing);
      if (out.vertices.empty()) continue;
      out.arrow_head_position = out.vertices.front();
      // The dogleg is drawn once per leader, from its landing.
      out.has_dogleg = has_dogleg && first_line;
      if (out.has_dogleg) out.dogleg_vector = {direction.x, direction.y};
      if (out.has_dogleg && landing && dogleg_length > 0) {
        out.vertices.push_back(
            {landing->x + direction.x * dogleg_length, landing->y + direction.y * dogleg_length, landing->z});
      }
      first_line = false;
      m.leaders.push_back(std::move(out));
    }
  }
  if (own.real(172).value_or(2.0) != 2.0 && ctx.real(290).value_or(0.0) == 0.0) return;
  const auto content = ctx.text(304);
  if (!content || content->empty()) return;
  TextEntity text = make::text(ctx.point(12).value_or(kNoPoint), *content, ctx.real(41).value_or(m.style.text_height));
  text.rotation = ctx.real(42).value_or(0.0);
  text.reference_width = std::max(ctx.real(43).value_or(0.0), 0.0);
  attach(text, static_cast<std::int32_t>(ctx.real(171).value_or(1.0)));
  m.style.text_height = text.height;
  m.content = MLeaderMText{HeapOptional<TextEntity>(std::move(text))};
}

}  // namespace

EntityRecord multileader_from(const Record& r) {
  MLeader m;
  m.props = EntityProperties::fresh();
  if (const auto context = find_span(r.body(), "CONTEXT_DATA{")) {
    context_leader_lines(r, *context, m);
    return m;
  }
  m.style.name = r.text_or(2, "Standard");
  m.style.text_height = r.real_or(40, 2.5);
  m.style.arrow_size = r.real_or(41, 2.5);
  m.style.dogleg_length = r.real_or(42, 0.0);
  if (auto content = r.text_of(1)) {
    TextEntity text = make::text(r.point_or(12, kNoPoint), std::move(*content), m.style.text_height);
    m.content = MLeaderMText{HeapOptional<TextEntity>(std::move(text))};
  }
  flat_leader_lines(r, m);
  return m;
}

EntityRecord leader_from(const Record& r) {
  MLeader m;
  m.props = EntityProperties::fresh();
  PlainLeader& plain = m.plain.emplace();
  plain.dim_style = r.text_or(3, "Standard");
  plain.arrowhead = r.int_or(71, 1) != 0;
  plain.path_type = r.int_or(72, 0);
  plain.annotation_type = r.int_or(73, 3);
  plain.hook_direction = r.int_or(74, 0);
  plain.hook_line = r.int_or(75, 0) != 0;
  plain.text_height = r.real_or(40, 0.0);
  plain.text_width = r.real_or(41, 0.0);
  if (const Pair* p = r.first(340)) plain.annotation_handle = parse_hex_handle(p->value);
  plain.horizontal_direction = r.point_or(211, plain.horizontal_direction);
  plain.annotation_offset = r.point_or(213, plain.annotation_offset);
  // The dimension style gives the arrow its size when the leader is drawn.
  m.style.name = plain.dim_style;
  m.style.arrow_size = 0.0;
  MLeaderLine line;
  line.vertices = leader_vertices(r);
  if (!line.vertices.empty()) line.arrow_head_position = line.vertices.front();
  m.leaders.push_back(std::move(line));
  return m;
}

}  // namespace cad::dxf
