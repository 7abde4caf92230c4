/*
 * Parses a document with libxml2 and turns a refusal into a gtest failure that carries the
 * parser's messages and the document text. It also counts elements by a plain text search, without
 * parsing.
 */
#include "xml_check.h"

#include <cstdarg>
#include <cstdio>

#include <libxml/parser.h>

namespace cad::render::testing {
namespace {

// libxml2 reports to stderr by default; the message is kept for the
// assertion instead.
void keep_message(void* context, const char* format, ...) {
  // The context is the string that parses_as_xml registers, so messages from one parse accumulate
  // in it.
  auto* message = static_cast<std::string*>(context);
  // vsnprintf truncates each message to 511 characters and always terminates the buffer.
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  *message += buffer;
}

}  // namespace

::testing::AssertionResult parses_as_xml(const std::string& document) {
  std::string message;
  xmlSetGenericErrorFunc(&message, keep_message);
  // XML_PARSE_NONET forbids network fetches during the parse, and "plot.svg" is the name libxml2
  // puts in its messages.
  xmlDocPtr doc = xmlReadMemory(document.data(), static_cast<int>(document.size()), "plot.svg", nullptr,
                                XML_PARSE_NONET);
  // Restores libxml2's default handler before `message` goes out of scope, so a later parse never
  // writes to a dead string.
  xmlSetGenericErrorFunc(nullptr, nullptr);
  if (!doc) return ::testing::AssertionFailure() << "libxml2 refuses the document: " << message << "\n" << document;
  xmlFreeDoc(doc);
  return ::testing::AssertionSuccess();
}

std::size_t count_elements(const std::string& document, const std::string& name) {
  // The trailing space means "<g>" and "<g/>" are not counted, and for name "g" neither is
  // "<gradient ".
  const std::string open = "<" + name + " ";
  std::size_t count = 0;
  for (auto at = document.find(open); at != std::string::npos; at = document.find(open, at + 1)) ++count;
  return count;
}

}  // namespace cad::render::testing
