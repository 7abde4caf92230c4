// Layouts (model space and paper-space sheets with their page setups), the
// space the user works in, and the viewports the page has registered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cad/core/entities.h"
#include "cad/core/properties.h"
#include "cad/core/result.h"

namespace cad {

struct PaperSize {
  enum class Kind : std::uint8_t { A0, A1, A2, A3, A4, Letter, Legal, AnsiA, AnsiB, AnsiC, AnsiD, AnsiE, Custom };
  Kind kind = Kind::A4;
  double custom_width_mm = 0.0;
  double custom_height_mm = 0.0;

  // Portrait width and height in millimetres.
  std::pair<double, double> size_mm() const;
  // "A4", "AnsiB", or "Custom { width_mm: 100.0, height_mm: 50.0 }".
  std::string name() const;
  // Page-setup names: A0-A4, LETTER, LEGAL, TABLOID (= AnsiB), any case.
  static std::optional<PaperSize> from_setup_name(std::string_view name);
  bool operator==(const PaperSize&) const = default;
};

enum class Orientation : std::uint8_t { Portrait, Landscape };

struct Margins {
  double left = 6.35, right = 6.35, top = 6.35, bottom = 6.35;
  bool operator==(const Margins&) const = default;
};

struct PageSetup {
  PaperSize paper;
  Orientation orientation = Orientation::Portrait;
  double plot_scale = 1.0;
  Margins margins;
  // Width and height left for drawing, in millimetres; none when nothing is left.
  std::optional<std::pair<double, double>> printable_area() const;
  bool operator==(const PageSetup&) const = default;
};

struct Layout {
  LayoutId id = 0;
  std::string name = "Model";
  std::uint32_t tab_order = 0;
  bool is_model = true;
  PageSetup page_setup;
  bool operator==(const Layout&) const = default;
};

namespace space {
struct Model { bool operator==(const Model&) const = default; };
struct Paper { LayoutId layout; bool operator==(const Paper&) const = default; };
struct Viewport {
  LayoutId layout;
  std::uint64_t viewport;
  bool operator==(const Viewport&) const = default;
};
}  // namespace space
using SpaceState = std::variant<space::Model, space::Paper, space::Viewport>;

class LayoutList {
 public:
  LayoutList();

  const std::vector<Layout>& layouts() const { return layouts_; }
  const Layout* find(LayoutId id) const;
  Layout* find(LayoutId id);
  LayoutId current_id() const { return current_; }
  const Layout& current() const;

  // The id given, or the refusal.
  std::variant<LayoutId, OpResult> create(std::string_view name);
  OpResult remove(LayoutId id);
  OpResult rename(LayoutId id, std::string_view name);
  OpResult set_current(LayoutId id);
  OpResult set_page_setup(LayoutId id, std::string_view paper, std::string_view orientation, double plot_scale,
                          Margins margins);

  const SpaceState& space() const { return space_; }
  void set_space(SpaceState s) { space_ = s; }
  void register_viewport(LayoutId layout, std::uint64_t viewport);
  void unregister_viewport(std::uint64_t viewport);
  bool is_registered(LayoutId layout, std::uint64_t viewport) const;

  bool operator==(const LayoutList&) const = default;

 private:
  std::vector<Layout> layouts_;
  LayoutId current_ = 0;
  LayoutId next_id_ = 1;
  SpaceState space_ = space::Model{};
  std::vector<std::pair<LayoutId, std::uint64_t>> registrations_;
};

// The space whose entities the user works on: a layout's paper space, else
// model space (also through a paper-space viewport).
Space working_space(const SpaceState& state);

// The space whose entities are drawn, measured, picked and snapped to: the
// current layout's paper space, else model space. A layout shows the model
// only through its viewports.
Space displayed_space(const LayoutList& layouts);

// A viewport scale written as "1=100XP": the factor (paper ÷ drawing units)
// and the standard scale text, or the refusal.
struct XpScale {
  double factor = 1.0;
  std::string standard_text;
};
std::variant<XpScale, OpResult> parse_xp_scale(std::string_view text);

// Gives a viewport entity the scale an XP text names: its factor and
// standard scale text. Refuses another kind of entity, a locked viewport
// and a text that is no XP scale; a refusal leaves the entity as it was.
OpResult apply_xp_scale(EntityRecord& viewport, std::string_view text);

}  // namespace cad
