#include <gtest/gtest.h>
#include "cad/engine/engine.h"
TEST(EngineInterchange, Builds) {}
