// Reads a document back with libxml2: a plot that a real XML parser refuses
// is a fault whatever its elements say.
#pragma once

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

namespace cad::render::testing {

::testing::AssertionResult parses_as_xml(const std::string& document);

// How many elements of `name` the document holds (a plain text count of
// "<name ").
std::size_t count_elements(const std::string& document, const std::string& name);

}  // namespace cad::render::testing
