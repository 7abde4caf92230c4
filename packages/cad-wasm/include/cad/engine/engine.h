// The engine object: one drawing and everything that works on it. Its
// methods are the engine operations the page calls, in plain C++ types: text
// in, JSON text or plain values out. The WebAssembly facade only converts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cad/core/drawing.h"

namespace cad {

class Engine {
 public:
  Engine();

  // --- document --------------------------------------------------------------
  void clear();
  std::uint32_t entity_count() const;
  std::uint64_t data_version() const { return drawing_.data_version(); }
  bool is_modified() const { return drawing_.doc().is_modified(); }
  std::optional<std::string> filename() const { return drawing_.filename(); }
  void set_filename(std::string name) { drawing_.set_filename(std::move(name)); }
  std::string extents_json() const;
  std::string entities_by_type(const std::string& type_name) const;
  std::string entity_json(const std::string& id) const;
  std::string set_entity_property(const std::string& id, const std::string& key, const std::string& value);

  // --- system variables ------------------------------------------------------
  std::string get_sysvar(const std::string& name) const;
  std::string set_sysvar(const std::string& name, const std::string& value);
  std::string sysvar_names() const;
  double ltscale() const;
  std::int64_t pickadd() const;
  std::int64_t pickfirst() const;
  void set_osmode(std::int64_t value);

  // For the engine's own code and tests.
  Drawing& drawing() { return drawing_; }
  const Drawing& drawing() const { return drawing_; }

 private:
  Drawing drawing_;
};

}  // namespace cad
