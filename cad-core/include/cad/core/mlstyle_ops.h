// Multiline styles: list, create or replace, remove and make current. Names
// are trimmed and upper-cased; lookups ignore case, so the first style of a
// new document ("Standard") is found as STANDARD too.
#pragma once

#include <string>

#include "cad/core/document.h"
#include "cad/core/result.h"

namespace cad {

// elements_json: [{"offset":n,"color":i,"linetype":"..."}...], at least two.
OpResult mlstyle_set(Document& doc, const std::string& name, const std::string& description,
                     const std::string& elements_json, int fill_color);
OpResult mlstyle_remove(Document& doc, const std::string& name);
OpResult mlstyle_set_current(Document& doc, const std::string& name);

// The style of that name, ignoring case.
const MlineStyle* find_mline_style(const Document& doc, const std::string& name);

}  // namespace cad
