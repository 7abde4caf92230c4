// The engine module's exported types, through embind. This file only
// converts: every behaviour lives in cad::Engine and is tested natively.
// Errors that the page must see are thrown as JavaScript Error objects;
// "nothing" answers are undefined; 64-bit integers cross as BigInt.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "cad/engine/engine.h"
#include "cad/engine/reentry_guard.h"

namespace {

using emscripten::val;

[[noreturn]] void throw_js_error(const std::string& message) {
  val::global("Error").new_(message).throw_();
}

// Runs fn under a borrow of the engine; a re-entrant call becomes a thrown Error.
template <class Borrow, class Fn>
auto guarded(cad::BorrowState& state, Fn&& fn) {
  try {
    Borrow borrow(state);
    return fn();
  } catch (const cad::ReentryError& e) {
    throw_js_error(e.what());
  }
}

class CadEngine {
  template <class Fn>
  auto query(Fn&& fn) {
    return guarded<cad::SharedBorrow>(borrow_, std::forward<Fn>(fn));
  }
  template <class Fn>
  auto change(Fn&& fn) {
    return guarded<cad::ExclusiveBorrow>(borrow_, std::forward<Fn>(fn));
  }

  cad::Engine engine_;
  cad::BorrowState borrow_;

 public:
  void clear() { change([&] { engine_.clear(); }); }
  std::uint32_t entity_count() { return query([&] { return engine_.entity_count(); }); }
  std::uint64_t data_version() { return query([&] { return engine_.data_version(); }); }
  bool is_modified() { return query([&] { return engine_.is_modified(); }); }
  val filename() {
    return query([&] {
      const auto name = engine_.filename();
      return name ? val(*name) : val::undefined();
    });
  }
  void set_filename(std::string name) { change([&] { engine_.set_filename(std::move(name)); }); }
  std::string extents_json() { return query([&] { return engine_.extents_json(); }); }
  std::string entities_by_type(std::string type) { return query([&] { return engine_.entities_by_type(type); }); }
  std::string entity_json(std::string id) { return query([&] { return engine_.entity_json(id); }); }
  std::string set_entity_property(std::string id, std::string key, std::string value) {
    return change([&] { return engine_.set_entity_property(id, key, value); });
  }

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

EMSCRIPTEN_BINDINGS(cad_engine) {
  using namespace emscripten;
  class_<CadEngine>("CadEngine")
      .constructor<>()
      .function("clear", &CadEngine::clear)
      .function("entity_count", &CadEngine::entity_count)
      .function("data_version", &CadEngine::data_version)
      .function("is_modified", &CadEngine::is_modified)
      .function("filename", &CadEngine::filename)
      .function("set_filename", &CadEngine::set_filename)
      .function("extents_json", &CadEngine::extents_json)
      .function("entities_by_type", &CadEngine::entities_by_type)
      .function("entity_json", &CadEngine::entity_json)
      .function("set_entity_property", &CadEngine::set_entity_property)
      .function("get_sysvar", &CadEngine::get_sysvar)
      .function("set_sysvar", &CadEngine::set_sysvar)
      .function("sysvar_names", &CadEngine::sysvar_names)
      .function("ltscale", &CadEngine::ltscale)
      .function("pickadd", &CadEngine::pickadd)
      .function("pickfirst", &CadEngine::pickfirst)
      .function("set_osmode", &CadEngine::set_osmode);
}
