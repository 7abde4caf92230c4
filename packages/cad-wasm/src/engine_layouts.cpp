// Engine operations on layouts, page setups, spaces and viewports. Each is a
// recorded step that neither changes the data version nor records an undo
// step.
#include "cad/core/recorded_step.h"
#include "cad/engine/json_text.h"
#include "cad/engine/engine.h"

namespace cad {
namespace {

// Model space carries no ids, and paper space carries its layout id. Any other alternative is
// written as a viewport with both its layout and viewport ids.
Json space_json(const SpaceState& space) {
  return std::visit(
      [](const auto& s) -> Json {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, space::Model>) return Json{{"status", "ok"}, {"mode", "Model"}};
        else if constexpr (std::is_same_v<T, space::Paper>)
          return Json{{"status", "ok"}, {"mode", "Paper"}, {"layout_id", s.layout}};
        else
          return Json{{"status", "ok"}, {"mode", "Viewport"}, {"layout_id", s.layout}, {"viewport_id", s.viewport}};
      },
      space);
}

// A layout operation's step. Another current layout shows another space:
// the display then needs its whole list again, under a new data version.
struct LayoutStep : RecordedStep {
  // The step records no undo and keeps the data version. It remembers which space was displayed
  // when it began.
  explicit LayoutStep(Drawing& drawing)
      : RecordedStep(drawing, StepRecord::NoUndoSameVersion), drawing_(drawing), shown_(displayed_space(drawing.doc())) {}
  // Running in the destructor means the check happens on every return path, an error answer
  // included. A comparison with the space displayed at the start decides whether the display must
  // rebuild its whole list.
  ~LayoutStep() {
    commit();
    if (displayed_space(drawing_.doc()) != shown_) drawing_.raise_version_full_resync();
  }

 private:
  Drawing& drawing_;
  // This is the space displayed when the step began, compared at the end.
  Space shown_;
};

}  // namespace

// `create` answers either a refusal or the new layout's id.
std::string Engine::layout_create(const std::string& name) {
  LayoutStep step(drawing_);
  auto created = drawing_.doc().change_layouts().create(name);
  if (auto* refused = std::get_if<OpResult>(&created)) return error_answer(refused->message);
  return json_text(Json{{"status", "ok"}, {"id", std::get<LayoutId>(created)}});
}

// Listing only reads, so it takes no step. The current layout's id is answered beside the list.
std::string Engine::layout_list() const {
  const LayoutList& list = drawing_.doc().layouts();
  Json layouts = Json::array();
  for (const Layout& l : list.layouts())
    layouts.push_back(Json{{"id", l.id}, {"name", l.name}, {"tab_order", l.tab_order}, {"is_model", l.is_model}});
  return json_text(Json{{"status", "ok"}, {"layouts", std::move(layouts)}, {"current_id", list.current_id()}});
}

// The step wraps removal because removing the current layout can change the displayed space.
std::string Engine::layout_remove(std::uint64_t id) {
  LayoutStep step(drawing_);
  return op_answer(drawing_.doc().change_layouts().remove(id));
}

std::string Engine::layout_rename(std::uint64_t id, const std::string& name) {
  LayoutStep step(drawing_);
  return op_answer(drawing_.doc().change_layouts().rename(id, name));
}

std::string Engine::layout_set_current(std::uint64_t id) {
  LayoutStep step(drawing_);
  const OpResult result = drawing_.doc().change_layouts().set_current(id);
  if (!result.ok) return error_answer(result.message);
  return json_text(Json{{"status", "ok"}, {"id", id}});
}

// The orientation is written as text, and anything other than portrait reads as "Landscape".
std::string Engine::get_current_layout() const {
  const Layout& l = drawing_.doc().layouts().current();
  const PageSetup& p = l.page_setup;
  return json_text(Json{
      {"status", "ok"},
      {"id", l.id},
      {"name", l.name},
      {"tab_order", l.tab_order},
      {"is_model", l.is_model},
      {"page_setup",
       Json{{"paper_size", p.paper.name()},
            {"orientation", p.orientation == Orientation::Portrait ? "Portrait" : "Landscape"},
            {"plot_scale", p.plot_scale},
            {"margins",
             Json{{"left", p.margins.left}, {"right", p.margins.right}, {"top", p.margins.top},
                  {"bottom", p.margins.bottom}}}}},
  });
}

std::string Engine::set_layout_page_setup(std::uint64_t id, const std::string& paper, const std::string& orientation,
                                          double plot_scale, double left, double right, double top, double bottom) {
  LayoutStep step(drawing_);
  // The margins are handed over in the order left, right, top, bottom.
  const OpResult result =
      drawing_.doc().change_layouts().set_page_setup(id, paper, orientation, plot_scale, {left, right, top, bottom});
  if (!result.ok) return error_answer(result.message);
  return json_text(Json{{"status", "ok"}, {"layout_id", id}});
}

// TILEMODE 1 and the model space are set together. The answer is read after the commit, so it
// reports the space as now set.
std::string Engine::enter_model_space() {
  LayoutStep step(drawing_);
  drawing_.doc().change_sysvars().set_int("TILEMODE", 1);
  drawing_.doc().change_layouts().set_space(space::Model{});
  step.commit();
  return get_space_mode();
}

std::string Engine::enter_paper_space(std::uint64_t layout_id) {
  // Entering the paper space of a layout that does not exist would leave the
  // drawing in a space nothing can show.
  if (!drawing_.doc().layouts().find(layout_id)) return error_answer("layout not found: " + std::to_string(layout_id));
  LayoutStep step(drawing_);
  // TILEMODE 0 marks paper space, matching the space set below.
  drawing_.doc().change_sysvars().set_int("TILEMODE", 0);
  // Its paper is what the user now sees and draws on.
  drawing_.doc().change_layouts().set_current(layout_id);
  drawing_.doc().change_layouts().set_space(space::Paper{layout_id});
  step.commit();
  return get_space_mode();
}

std::string Engine::enter_viewport(std::uint64_t layout_id, std::uint64_t viewport_id) {
  // An unregistered viewport is refused before any step is made, so the refusal records nothing.
  if (!drawing_.doc().layouts().is_registered(layout_id, viewport_id)) return error_answer("ViewportNotFound");
  LayoutStep step(drawing_);
  drawing_.doc().change_layouts().set_space(space::Viewport{layout_id, viewport_id});
  step.commit();
  return get_space_mode();
}

// This reads the current space and writes it through `space_json`, the same shape each enter
// operation answers.
std::string Engine::get_space_mode() const { return json_text(space_json(drawing_.doc().layouts().space())); }

// The step still compares displayed spaces, so a registration that changes what is shown triggers
// a full resync.
std::string Engine::register_viewport(std::uint64_t layout_id, std::uint64_t viewport_id) {
  LayoutStep step(drawing_);
  drawing_.doc().change_layouts().register_viewport(layout_id, viewport_id);
  return ok_answer();
}

// Unregistering likewise runs inside a layout step, and its answer is a plain ok.
std::string Engine::unregister_viewport(std::uint64_t viewport_id) {
  LayoutStep step(drawing_);
  drawing_.doc().change_layouts().unregister_viewport(viewport_id);
  return ok_answer();
}

}  // namespace cad
