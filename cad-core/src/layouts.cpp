/*
 * Models paper sizes and page setups, keeps the drawing's list of layouts, and parses viewport
 * scales written as paper=drawing with an XP suffix. LayoutList owns the layouts in tab order and
 * gives out ids from a counter. It tracks the current layout by id and falls back to the first
 * layout when that id is gone. It also keeps layout and viewport pairs. parse_xp_scale turns the
 * text into a factor and a canonical spelling, and apply_xp_scale writes both into a viewport
 * entity.
 */
#include "cad/core/layouts.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "cad/core/number_text.h"

namespace cad {

// Answers width then height in millimetres, the portrait way round; Letter and AnsiA are the same
// sheet.
std::pair<double, double> PaperSize::size_mm() const {
  switch (kind) {
    case Kind::A0: return {841, 1189};
    case Kind::A1: return {594, 841};
    case Kind::A2: return {420, 594};
    case Kind::A3: return {297, 420};
    case Kind::A4: return {210, 297};
    case Kind::Letter:
    case Kind::AnsiA: return {215.9, 279.4};
    case Kind::Legal: return {215.9, 355.6};
    case Kind::AnsiB: return {279.4, 431.8};
    case Kind::AnsiC: return {431.8, 558.8};
    case Kind::AnsiD: return {558.8, 863.6};
    case Kind::AnsiE: return {863.6, 1117.6};
    case Kind::Custom: return {custom_width_mm, custom_height_mm};
  }
  return {210, 297};
}

namespace {
// Decimals that always show a fractional part: 100.0, 0.5.
std::string decimal_with_fraction(double v) {
  std::string text = format_real_fixed(v);
  // format_real_fixed writes 100.0 as "100", so a point and a zero are added to give "100.0";
  // "0.5" is left as it is.
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}
}  // namespace

std::string PaperSize::name() const {
  static constexpr const char* names[] = {"A0", "A1",    "A2",    "A3",    "A4",    "Letter", "Legal",
                                          "AnsiA", "AnsiB", "AnsiC", "AnsiD", "AnsiE"};
  if (kind == Kind::Custom)
    return "Custom { width_mm: " + decimal_with_fraction(custom_width_mm) +
           ", height_mm: " + decimal_with_fraction(custom_height_mm) + " }";
  // Indexes by the enum's integer value, so the array must keep the enum's order from A0 to AnsiE;
  // Custom is answered above because it has no entry.
  return names[static_cast<int>(kind)];
}

std::optional<PaperSize> PaperSize::from_setup_name(std::string_view name) {
  // Matching is ASCII case-insensitive, so "letter" gives Letter; TABLOID maps to AnsiB, and
  // custom sizes and the Ansi names are not accepted here.
  const std::string upper = to_upper_ascii(name);
  static constexpr std::pair<const char*, Kind> known[] = {
      {"A0", Kind::A0},         {"A1", Kind::A1},         {"A2", Kind::A2},      {"A3", Kind::A3},
      {"A4", Kind::A4},         {"LETTER", Kind::Letter}, {"LEGAL", Kind::Legal}, {"TABLOID", Kind::AnsiB},
  };
  for (const auto& [text, kind] : known)
    if (upper == text) return PaperSize{kind, 0, 0};
  return std::nullopt;
}

std::optional<std::pair<double, double>> PageSetup::printable_area() const {
  auto [w, h] = paper.size_mm();
  // Landscape swaps the sides before the margins come off: A4 landscape with 10 mm on every side
  // gives 297 − 20 = 277 by 210 − 20 = 190.
  if (orientation == Orientation::Landscape) std::swap(w, h);
  const double pw = w - margins.left - margins.right;
  const double ph = h - margins.top - margins.bottom;
  // Written as !(x > 0) so a NaN size or margin is refused along with zero or negative areas.
  if (!(pw > 0) || !(ph > 0)) return std::nullopt;
  return std::pair{pw, ph};
}

LayoutList::LayoutList() { layouts_.push_back(Layout{}); }

const Layout* LayoutList::find(LayoutId id) const {
  auto it = std::find_if(layouts_.begin(), layouts_.end(), [id](const Layout& l) { return l.id == id; });
  return it == layouts_.end() ? nullptr : &*it;
}

Layout* LayoutList::find(LayoutId id) { return const_cast<Layout*>(static_cast<const LayoutList&>(*this).find(id)); }

const Layout& LayoutList::current() const {
  const Layout* layout = find(current_);
  // A current id that no longer names a layout gives the first layout rather than failing.
  return layout ? *layout : layouts_.front();
}

std::variant<LayoutId, OpResult> LayoutList::create(std::string_view name) {
  const std::string trimmed(trim(name));
  if (trimmed.empty()) return OpResult::refused("empty layout name");
  // Names are compared after trimming and with case kept, so "Sheet" and "sheet" can both exist.
  for (const Layout& l : layouts_)
    if (l.name == trimmed) return OpResult::refused("duplicate layout name: " + trimmed);
  Layout layout;
  // Ids come from a counter and are not reused after a remove.
  layout.id = next_id_++;
  layout.name = trimmed;
  // The new layout's tab order is the count before it is added, which puts it last.
  layout.tab_order = static_cast<std::uint32_t>(layouts_.size());
  layout.is_model = false;
  layouts_.push_back(layout);
  return layout.id;
}

OpResult LayoutList::remove(LayoutId id) {
  // Id 0 and any layout flagged as model space are both refused.
  if (id == 0) return OpResult::refused("cannot remove Model layout");
  auto it = std::find_if(layouts_.begin(), layouts_.end(), [id](const Layout& l) { return l.id == id; });
  if (it == layouts_.end()) return OpResult::refused("layout not found: " + std::to_string(id));
  if (it->is_model) return OpResult::refused("cannot remove Model space layout");
  layouts_.erase(it);
  // Removing the current layout makes id 0 current again.
  if (current_ == id) current_ = 0;
  return OpResult::success();
}

OpResult LayoutList::rename(LayoutId id, std::string_view name) {
  const std::string trimmed(trim(name));
  if (trimmed.empty()) return OpResult::refused("empty layout name");
  Layout* layout = find(id);
  if (!layout) return OpResult::refused("layout not found");
  layout->name = trimmed;
  return OpResult::success();
}

OpResult LayoutList::set_current(LayoutId id) {
  if (!find(id)) return OpResult::refused("layout not found: " + std::to_string(id));
  current_ = id;
  return OpResult::success();
}

OpResult LayoutList::set_page_setup(LayoutId id, std::string_view paper, std::string_view orientation,
                                    double plot_scale, Margins margins) {
  Layout* layout = find(id);
  if (!layout) return OpResult::refused("layout not found");
  // Every argument is checked before the layout is written, so a refusal leaves its old page setup
  // whole.
  const auto size = PaperSize::from_setup_name(paper);
  if (!size) return OpResult::refused("unknown paper size");
  const std::string upper = to_upper_ascii(orientation);
  if (upper != "PORTRAIT" && upper != "LANDSCAPE") return OpResult::refused("unknown orientation");
  layout->page_setup = {*size, upper == "PORTRAIT" ? Orientation::Portrait : Orientation::Landscape, plot_scale,
                        margins};
  return OpResult::success();
}

void LayoutList::register_viewport(LayoutId layout, std::uint64_t viewport) {
  // Each layout and viewport pair is held at most once; unregistering drops the viewport from
  // every layout.
  if (!is_registered(layout, viewport)) registrations_.emplace_back(layout, viewport);
}

void LayoutList::unregister_viewport(std::uint64_t viewport) {
  std::erase_if(registrations_, [viewport](const auto& r) { return r.second == viewport; });
}

bool LayoutList::is_registered(LayoutId layout, std::uint64_t viewport) const {
  return std::find(registrations_.begin(), registrations_.end(), std::pair{layout, viewport}) != registrations_.end();
}

Space working_space(const SpaceState& state) {
  if (const auto* paper = std::get_if<space::Paper>(&state)) return Space::paper(paper->layout);
  return Space::model();
}

Space displayed_space(const LayoutList& layouts) {
  const Layout& current = layouts.current();
  // Follows the current tab, whereas working_space follows the editing state.
  return current.is_model ? Space::model() : Space::paper(current.id);
}

std::variant<XpScale, OpResult> parse_xp_scale(std::string_view text) {
  std::string_view t = trim(text);
  if (t.empty()) return OpResult::refused("empty XP scale string");
  const std::string original(t);
  if (t.size() >= 2) {
    const std::string_view tail = t.substr(t.size() - 2);
    // The suffix is dropped in three casings; "xP" is left in place and then fails the number
    // parse.
    if (tail == "XP" || tail == "xp" || tail == "Xp") t.remove_suffix(2);
  }
  const auto eq = t.find('=');
  // Exactly one '=' is required, so "1=48=2" and "148" are both refused.
  if (eq == std::string_view::npos || t.find('=', eq + 1) != std::string_view::npos)
    return OpResult::refused("invalid XP scale format: '" + original + "'");
  const std::string_view paper_text = trim(t.substr(0, eq));
  const std::string_view drawing_text = trim(t.substr(eq + 1));
  const auto paper = parse_real(paper_text);
  if (!paper) return OpResult::refused("paper_units: invalid number '" + std::string(paper_text) + "'");
  const auto drawing = parse_real(drawing_text);
  if (!drawing) return OpResult::refused("drawing_units: invalid number '" + std::string(drawing_text) + "'");
  if (*paper <= 0) return OpResult::refused("paper_units must be positive");
  if (*drawing <= 0) return OpResult::refused("drawing_units must be positive");
  // Whole sides below 1e15, a range the long long cast holds, print as integers: "1 = 48xp" gives
  // factor 1/48 and text "1=48XP", while "0.5=24" gives "0.5=24.0XP".
  const bool whole = std::floor(*paper) == *paper && std::floor(*drawing) == *drawing && *paper < 1e15 &&
                     *drawing < 1e15;
  const auto write = [whole](double v) {
    return whole ? fmt::format("{}", static_cast<long long>(v)) : decimal_with_fraction(v);
  };
  return XpScale{*paper / *drawing, write(*paper) + "=" + write(*drawing) + "XP"};
}

OpResult apply_xp_scale(EntityRecord& entity, std::string_view text) {
  auto* viewport = entity_if<ViewportEntity>(entity);
  if (!viewport) return OpResult::refused("Invalid viewport");
  auto scale = parse_xp_scale(text);
  if (auto* refused = std::get_if<OpResult>(&scale)) return *refused;
  // The text is parsed before the lock is checked, so a bad scale is reported even for a locked
  // viewport; either refusal leaves the viewport unchanged.
  if (viewport->locked) return OpResult::refused("Viewport is locked. Unlock first with VPORT → Lock → Off");
  auto& parsed = std::get<XpScale>(scale);
  viewport->scale_factor = parsed.factor;
  viewport->standard_scale = std::move(parsed.standard_text);
  return OpResult::success();
}

}  // namespace cad
