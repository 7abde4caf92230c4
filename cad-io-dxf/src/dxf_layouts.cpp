/*
 * Turns the TABLES layout records and the OBJECTS LAYOUT records into a PageSetup of margins,
 * paper, plot scale and orientation, then hands it to apply_layout. apply_layout edits the model
 * layout, found as id 0, in place, or creates a named layout and fills it. match_paper maps sheet
 * sizes in millimetres onto the standard kinds.
 */
#include "dxf_layouts.h"

#include <cmath>
#include <variant>

namespace cad::dxf {
namespace {

// A layout other than Model gets the setup only when it could be made under
// that name: a name that exists already leaves the record unread.
void apply_layout(Document& doc, const std::string& name, bool model, const PageSetup& setup,
                  std::optional<std::uint32_t> tab_order) {
  // The model layout is looked up as id 0 and also takes the given name.
  if (model) {
    Layout* layout = DocumentLoading(doc).layouts().find(0);
    layout->page_setup = setup;
    layout->name = name;
    return;
  }
  // create returns a variant; anything but a LayoutId leaves the document unchanged.
  auto created = DocumentLoading(doc).layouts().create(name);
  const LayoutId* id = std::get_if<LayoutId>(&created);
  if (!id) return;
  Layout* layout = DocumentLoading(doc).layouts().find(*id);
  layout->page_setup = setup;
  if (tab_order) layout->tab_order = *tab_order;
}

}  // namespace

PaperSize match_paper(double width, double height) {
  using K = PaperSize::Kind;
  static constexpr std::pair<K, std::pair<double, double>> sizes[] = {
      {K::A0, {841, 1189}}, {K::A1, {594, 841}}, {K::A2, {420, 594}},
      {K::A3, {297, 420}},  {K::A4, {210, 297}}, {K::Letter, {215.9, 279.4}},
  };
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1.0; };
  for (const auto& [kind, size] : sizes) {
    const auto [w, h] = size;
    // Either order matches: 420 by 297 gives A3.
    if ((near(width, w) && near(height, h)) || (near(width, h) && near(height, w))) return PaperSize{kind, 0, 0};
  }
  return PaperSize{K::Custom, width, height};
}

void read_layout_record(const Record& r, Document& doc) {
  PageSetup setup;
  setup.margins.left = r.real_or(40, 6.35);
  setup.margins.bottom = r.real_or(41, 6.35);
  setup.margins.right = r.real_or(42, 6.35);
  setup.margins.top = r.real_or(43, 6.35);
  setup.paper = match_paper(r.real_or(44, 297.0), r.real_or(45, 210.0));
  setup.plot_scale = r.real_or(46, 1.0);
  const auto plot_rotation = r.int_of(54);
  // Plot rotation 1 or 3 means landscape; a missing 54 means portrait.
  setup.orientation = plot_rotation && (*plot_rotation == 1 || *plot_rotation == 3) ? Orientation::Landscape
                                                                                     : Orientation::Portrait;
  const bool model = (r.int_or(70, 0) & 1) != 0;
  const std::int32_t tab_order = r.int_or(71, 0);
  // A negative tab order becomes 0.
  apply_layout(doc, r.text_or(2, "Unnamed"), model, setup, static_cast<std::uint32_t>(std::max(tab_order, 0)));
}

void read_layout_object(const Record& r, Document& doc) {
  const auto last_real = [&](std::int32_t code, double fallback) {
    // Takes the last pair of a code, so a later repeat wins over an earlier one.
    const Pair* p = r.last(code);
    return p ? parse_real_value(p->value).value_or(fallback) : fallback;
  };
  PageSetup setup;
  setup.margins.left = last_real(42, 6.35);
  setup.margins.bottom = last_real(43, 6.35);
  setup.margins.right = last_real(46, 6.35);
  setup.margins.top = last_real(47, 6.35);
  const double width = last_real(44, 210.0);
  const double height = last_real(45, 297.0);
  setup.paper = match_paper(width, height);
  // Orientation follows the sheet: wider than tall is landscape.
  setup.orientation = width > height ? Orientation::Landscape : Orientation::Portrait;
  setup.plot_scale = last_real(48, 1.0);
  // Code 1 comes twice: the plot settings' media name, then the layout's name.
  std::string name;
  int ones = 0;
  for (const Pair& p : r.body())
    if (p.code == 1 && ++ones == 2) name = unescape(p.value);
  // A layout named Model updates the model layout and keeps its current name.
  if (name == "Model") apply_layout(doc, doc.layouts().find(0)->name, true, setup, std::nullopt);
  else if (!name.empty()) apply_layout(doc, name, false, setup, std::nullopt);
}

}  // namespace cad::dxf
