/*
 * Tests append_svg_text, which appends drawing text to an SVG string. Percent codes become their
 * characters or text-decoration tspans, XML markup characters are escaped, and characters that XML
 * 1.0 cannot carry, or bytes that are not valid UTF-8, are dropped. Each output is also wrapped in
 * a text element and parsed, so every case must yield well-formed XML.
 */
#include "cad/render/svg_text.h"

#include <gtest/gtest.h>

#include "xml_check.h"

namespace cad::render {
namespace {

// Appends to an empty string, so the result is exactly what append_svg_text writes.
std::string plotted(std::string_view text) {
  std::string out;
  append_svg_text(out, text);
  return out;
}

TEST(SvgText, CodesEscapesAndCharactersXmlCannotCarry) {
  // A three-digit code from 001 to 255 gives that code point, so 176 gives U+00B0 and 038 an
  // escaped ampersand, while 000, 256 and two digits stay as written. Overline and underline
  // toggle independently; each tspan lists the decorations active at that point and closes at the
  // next toggle or at the end.
  struct Case {
    const char* what;
    std::string text, expected;
  } cases[] = {
      {"the code replaced, then the sign escaped", "<%%d", "&lt;\u00B0"},
      {"diameter", "%%c25", "\u230025"},
      {"codes in either case", "%%C%%D%%P", "\u2300\u00B0\u00B1"},
      {"percent", "%%%", "%"},
      {"plus-minus", "%%p0.1", "\u00B10.1"},
      {"overline and underline codes switch their lines", "%%oA%%uB%%O",
       "<tspan text-decoration=\"overline\">A</tspan><tspan text-decoration=\"underline overline\">B</tspan>"},
      {"an underline to the end", "x%%uy", "x<tspan text-decoration=\"underline\">y</tspan>"},
      {"three digits", "%%065%%066", "AB"},
      {"three digits beyond ASCII", "%%176", "\u00B0"},
      {"a code that makes a markup character", "%%038%%060", "&amp;&lt;"},
      {"a code outside 1-255 stays", "%%000 %%256", "%%000 %%256"},
      {"two digits are no code", "%%12", "%%12"},
      {"other percents stay", "50% %x %%q", "50% %x %%q"},
      {"a lone %% at the end", "a%%", "a%%"},
      {"markup escaped", "a & b > c < d", "a &amp; b &gt; c &lt; d"},
      {"quotes stay", "\"it's\"", "\"it's\""},
      {"text beyond ASCII", "\u5899\u4F53 \U0001F600", "\u5899\u4F53 \U0001F600"},
      // XML 1.0 cannot carry these: they are left out.
      {"a control character from a code", "a%%001b%%031c", "abc"},
      {"tab, line feed and carriage return from codes", "%%009%%010%%013", "\t\n\r"},
      {"control characters in the text", std::string("a\x01\x1F") + '\0' + "b\x7F", "ab\x7F"},
      {"tab, line feed and carriage return kept", "a\tb\nc\rd", "a\tb\nc\rd"},
      {"U+FFFE and U+FFFF", "a\xEF\xBF\xBE\xEF\xBF\xBF" "b", "ab"},
      {"an unpaired surrogate as UTF-8", "a\xED\xA0\x80" "b", "ab"},
      {"bytes that are not UTF-8", "a\xFF\xC3" "b\xE2\x82", "ab"},
      {"an overlong form", "a\xC0\xBC" "b", "ab"},
      {"past U+10FFFF", "a\xF4\x90\x80\x80" "b", "ab"},
  };
  for (const Case& c : cases) {
    const std::string out = plotted(c.text);
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_TRUE(testing::parses_as_xml("<text>" + out + "</text>")) << c.what;
  }
}

}  // namespace
}  // namespace cad::render
