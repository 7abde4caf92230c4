// The files the page may read through the host: those the user chose in the
// open chooser or dropped on a window, and the host's own temporary files of
// this run. Any other path the page names is refused, so that a script in the
// page cannot read the user's other files.
//
// Files are kept and compared by their canonical paths (links resolved, no
// "." or ".." left), so that another spelling of an allowed file still reads
// it and no spelling of any other file does. What is allowed lasts for the
// run and holds for every window; any thread may ask.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::shell {
class App;
}

namespace vantrel::host {

// Lets the page read the file at `path` (absolute) from now on. A path that
// cannot be resolved is left out.
void allow_page_to_read(const std::filesystem::path& path);

// The shell's file-drop handler: the dropped files become readable before
// the page hears of them.
void allow_dropped_files(shell::App& app, const std::vector<std::string>& paths);

// The page's request to read `path`: the canonical path to read, or the
// reason it is refused.
struct PageRead {
  std::optional<std::filesystem::path> file;
  std::string refusal;
};
PageRead check_page_read(std::string_view path);

}  // namespace vantrel::host
