// Multiline styles: list, create or replace, remove and make current. Names
// are trimmed and upper-cased; lookups ignore case, so the first style of a
// new document ("Standard") is found as STANDARD too.
#pragma once

#include <string>
#include <vector>

#include "cad/core/document.h"
#include "cad/core/result.h"

namespace cad {

// At least two elements, kept in the order of their offsets.
OpResult mlstyle_set(Document& doc, const std::string& name, const std::string& description,
                     std::vector<MlineElement> elements, int fill_color);
OpResult mlstyle_remove(Document& doc, const std::string& name);
OpResult mlstyle_set_current(Document& doc, const std::string& name);

// The style of that name, ignoring case.
const MlineStyle* find_mline_style(const Document& doc, const std::string& name);

}  // namespace cad
