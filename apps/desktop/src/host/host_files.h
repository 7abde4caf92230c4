// The host's file operations: whole-file UTF-8 and DXF reads in one allocation,
// private temporary files, and drawings replaced atomically. Failures are
// answered with the cause as the operating system words it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::host {

// Text, or the error text of a failed step.
struct TextOutcome {
  std::optional<std::string> text;
  std::string error;

  static TextOutcome success(std::string text) { return {std::move(text), {}}; }
  static TextOutcome failure(std::string error) { return {std::nullopt, std::move(error)}; }
};

// The operating system's temporary directory (TMPDIR first).
std::filesystem::path temp_directory();

// The system's wording of an errno value.
std::string os_error(int errnum);

// The whole file as UTF-8 text, or the cause of the failure (a file that is
// not valid UTF-8 fails too). With `no_follow` a symbolic link is refused.
TextOutcome read_utf8_file(const std::filesystem::path& path, bool no_follow = false);

// A DXF file as UTF-8 text: its bytes as they are when they are UTF-8 (and
// in every file of AC1021 or later), else decoded by the code page its
// header names (ANSI_1252 when it names none), as the engine reads them.
TextOutcome read_dxf_text_file(const std::filesystem::path& path, bool no_follow = false);

// Creates or replaces a file of the host's own, readable only by the user and
// never written through a link; the cause when it fails.
std::optional<std::string> write_private_temp_file(const std::filesystem::path& path, std::string_view data);

// Replaces `path` (a link's target, when it is a link) with `content` through
// a temporary file beside it, flushed and renamed over it, so that a failure
// leaves the old file whole; an existing file's mode is kept. The cause when
// it fails.
std::optional<std::string> replace_file_atomically(const std::filesystem::path& path, std::string_view content);

// `text` (valid UTF-8) without leading and trailing Unicode white space.
std::string_view trim_white_space(std::string_view text);

// True when `text` ends with `suffix`, compared after lower-casing ASCII.
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix);

}  // namespace vantrel::host
