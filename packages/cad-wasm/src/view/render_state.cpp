/*
 * Reports the sysvars the renderer reads as one JSON object, each with its own fallback when
 * unset, together with the caller's data_version.
 */
#include "cad/engine/view/render_state.h"

#include "cad/engine/json_text.h"

namespace cad {
namespace {

// LTSCALE written as a whole number ("2") is stored as an integer; it is still
// the scale.
double number_or(const SysvarTable& sysvars, std::string_view name, double fallback) {
  // A real is tried first, then an integer is converted: LTSCALE stored as integer 2 gives 2.0;
  // neither gives the fallback.
  if (const auto real = sysvars.get_real(name)) return *real;
  if (const auto whole = sysvars.get_int(name)) return static_cast<double>(*whole);
  return fallback;
}

}  // namespace

std::string render_state_json(const SysvarTable& sysvars, std::uint64_t data_version) {
  const auto int_or = [&sysvars](std::string_view name, std::int64_t fallback) {
    // Integers only: a value stored as another type gives the fallback.
    return sysvars.get_int(name).value_or(fallback);
  };
  return json_text(Json{{"ltscale", number_or(sysvars, "LTSCALE", 1.0)},
                        {"psltscale", int_or("PSLTSCALE", 1)},
                        {"osmode", int_or("OSMODE", 0)},
                        {"lwdisplay", int_or("LWDISPLAY", 1)},
                        {"fillmode", int_or("FILLMODE", 1)},
                        {"pickadd", int_or("PICKADD", 1)},
                        {"pickfirst", int_or("PICKFIRST", 1)},
                        {"data_version", data_version}});
}

}  // namespace cad
