/*
 * Checks that is_dwg_entity_supported accepts exact uppercase names only: lowercase, a trailing
 * space, an empty name and types such as MTEXT or SPLINE are all refused.
 */
#include "cad/io_dwg/dwg_capability.h"

#include <gtest/gtest.h>

using namespace cad::dwg;

TEST(DwgCapability, EntitySupportMatchesExactly) {
  struct Case {
    const char* name;
    bool supported;
  };
  for (const Case c : {Case{"POLYLINE", true}, Case{"LINE", true}, Case{"INSERT", true}, Case{"line", false},
                       Case{"MTEXT", false}, Case{"CIRCLE ", false}, Case{"", false}, Case{"SPLINE", false}})
    EXPECT_EQ(is_dwg_entity_supported(c.name), c.supported) << '"' << c.name << '"';
}
