/*
 * Checks the drop helpers. paths_from_uri_list turns a dropped URI list into local file paths, and
 * file_drop_payload wraps paths into the JSON that goes out under kFileDropEvent.
 */
#include "shell/file_drop.h"

#include <gtest/gtest.h>

namespace vantrel::shell {
namespace {

TEST(FileDrop, KeepsTheLocalPathsOfAUriList) {
  struct Case {
    const char* list;
    std::vector<std::string> paths;
  };
  // Percent escapes are decoded and either CRLF or a bare LF ends an entry. Comment lines and
  // blank lines are skipped. Only an empty or localhost authority counts as local; other hosts,
  // other schemes and plain text give no path.
  const Case cases[] = {
      {"file:///home/u/a%20b.dxf\r\n", {"/home/u/a b.dxf"}},
      {"file:///a.dxf\r\nfile:///b/c.dwg\r\n", {"/a.dxf", "/b/c.dwg"}},
      {"file:///a.dxf\nfile:///b.dxf", {"/a.dxf", "/b.dxf"}},
      {"# a comment\r\n\r\nfile:///%E5%9B%BE%E7%BA%B8.dxf\r\n", {"/图纸.dxf"}},
      {"file://localhost/srv/x.dxf\r\n", {"/srv/x.dxf"}},
      {"file://other-host/srv/x.dxf\r\nhttps://example.com/x.dxf\r\nnot a uri\r\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(paths_from_uri_list(c.list), c.paths) << c.list;
}

TEST(FileDrop, ThePayloadListsThePaths) {
  EXPECT_EQ(file_drop_payload({"/home/u/a b.dxf", "/图纸.dxf"}), R"({"paths":["/home/u/a b.dxf","/图纸.dxf"]})");
  EXPECT_EQ(kFileDropEvent, "vantrel://file-drop");
}

}  // namespace
}  // namespace vantrel::shell
