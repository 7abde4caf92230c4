/*
 * Finds an outside DWG converter and runs it as a child process to produce DXF text.
 * find_dwg_converter probes candidates in order, by path existence or by a `sh -c` "command -v"
 * probe. convert_dwg_to_dxf runs under one process-wide lock. It either runs dwg2dxf with an
 * output file, or runs the is_oda converter from the input's folder into a fresh private folder.
 * It then reads the result without following links and deletes the temporary output. A failure to
 * start, run or read comes back as a TextOutcome failure carrying the child's trimmed standard
 * error.
 */
#include "host/dwg_converter.h"

#include <gio/gio.h>
#include <glib.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace vantrel::host {
namespace {

struct ChildRun {
  std::optional<std::string> start_error;
  bool succeeded = false;
  std::string standard_error;
};

// Null bytes give an empty string. Otherwise the output is made valid UTF-8, then trimmed of
// Unicode white space.
std::string trimmed_lossy(GBytes* bytes) {
  if (!bytes) return {};
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  gchar* valid = g_utf8_make_valid(data ? data : "", static_cast<gssize>(size));
  std::string text(trim_white_space(valid));
  g_free(valid);
  return text;
}

// Runs `argv` (a bare program name through the search path) to its end,
// keeping its standard error; standard output is not needed.
ChildRun run_child(const std::vector<std::string>& argv) {
  std::vector<const gchar*> args;
  for (const auto& arg : argv) args.push_back(arg.c_str());
  // g_subprocess_newv needs a null-terminated argument array; the pointers borrow from `argv`,
  // which outlives the call.
  args.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* child = g_subprocess_newv(
      args.data(), static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_PIPE),
      &error);
  ChildRun run;
  if (!child) {
    run.start_error = error->message;
    g_error_free(error);
    return run;
  }
  GBytes* standard_error = nullptr;
  // communicate drains the stderr pipe while waiting for exit, so a chatty child cannot stall on a
  // full pipe. If it fails, its message stands in as the error text and succeeded stays false.
  if (!g_subprocess_communicate(child, nullptr, nullptr, nullptr, &standard_error, &error)) {
    run.standard_error = error->message;
    g_error_free(error);
  } else {
    run.standard_error = trimmed_lossy(standard_error);
    // A child killed by a signal has not exited, so it counts as a failure.
    run.succeeded = g_subprocess_get_if_exited(child) && g_subprocess_get_exit_status(child) == 0;
  }
  if (standard_error) g_bytes_unref(standard_error);
  g_object_unref(child);
  return run;
}

bool on_search_path(std::string_view name) {
  GError* error = nullptr;
  GSubprocess* probe = g_subprocess_new(
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_SILENCE), &error,
      "sh", "-c", command_probe_script(name).c_str(), nullptr);
  if (!probe) {
    g_error_free(error);
    return false;
  }
  // True only when sh exits 0, that is, when "command -v" found the name.
  bool found = g_subprocess_wait_check(probe, nullptr, nullptr);
  g_object_unref(probe);
  return found;
}

bool exists(std::string_view path) {
  struct stat info;
  // stat follows links; any failure, including a dangling link, counts as absent.
  return ::stat(std::string(path).c_str(), &info) == 0;
}

// The input name with its last four characters replaced by ".dxf" (a name
// of three characters or fewer gets ".dxf" appended).
std::string dxf_name(const std::string& name) {
  // Counts characters, not bytes, so the cut never splits a character. Example: "图纸.dwg" has 6
  // characters, keeps the first 2 and gives "图纸.dxf"; "ab" gives "ab.dxf".
  glong length = g_utf8_strlen(name.c_str(), static_cast<gssize>(name.size()));
  if (length <= 3) return name + ".dxf";
  const char* cut = g_utf8_offset_to_pointer(name.c_str(), length - 4);
  return std::string(name.c_str(), cut) + ".dxf";
}

// The host's own output folder: whatever stands at the name (a folder, a
// file, a planted link) goes, and a fresh folder only the user can enter
// takes its place.
void make_private_folder(const std::filesystem::path& folder) {
  std::error_code ignored;
  // remove_all deletes a link at the name rather than its target. The fresh folder's 0700 mode is
  // further narrowed by the umask.
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder.parent_path(), ignored);
  ::mkdir(folder.c_str(), 0700);
}

TextOutcome read_result(const std::filesystem::path& file) {
  // True means a link put in place of the result is not followed.
  auto read = read_dxf_text_file(file, true);
  if (!read.text) {
    read.error = "转换产物读取失败: " + read.error;
    spdlog::error("{}", read.error);
  }
  return read;
}

std::mutex g_conversion;

}  // namespace

std::string command_probe_script(std::string_view name) {
  std::string quoted;
  for (char c : name) {
    if (c == '\'') {
      // Each quote closes the quoted text, adds an escaped quote and reopens it. Example: it's
      // becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return "command -v '" + quoted + "'";
}

std::optional<FoundConverter> find_dwg_converter(std::span<const std::string_view> candidates) {
  for (auto candidate : candidates) {
    // is_oda rests on the substring "ODAFileConverter", so both bundle paths and the bare name set
    // it.
    bool present = candidate.find('/') != std::string_view::npos ? exists(candidate) : on_search_path(candidate);
    if (present)
      return FoundConverter{std::string(candidate), candidate.find("ODAFileConverter") != std::string_view::npos};
  }
  return std::nullopt;
}

TextOutcome convert_dwg_to_dxf(const std::string& path, std::span<const std::string_view> candidates) {
  spdlog::info("Converting DWG to DXF: {}", path);
  // The suffix is checked before taking the lock or probing, so a wrong file costs no probe.
  if (!ends_with_ignoring_case(path, ".dwg")) return TextOutcome::failure("仅支持 .dwg 文件");
  // The temporary names carry only the process id: one conversion at a time.
  std::lock_guard lock(g_conversion);
  auto converter = find_dwg_converter(candidates);
  if (!converter) return TextOutcome::failure(std::string(kNoConverterError));

  const std::string pid = std::to_string(::getpid());
  const std::filesystem::path temp = temp_directory();
  const std::filesystem::path dwg2dxf_output = temp / ("vantrel-dwg-" + pid + ".dxf");
  std::error_code ignored;
  // Output left from an earlier run is removed, so a converter that exits 0 without writing yields
  // a read error, not stale text.
  std::filesystem::remove(dwg2dxf_output, ignored);

  const std::filesystem::path input(path);
  std::filesystem::path input_folder = input.parent_path();
  if (input.has_root_path() && !input.has_relative_path()) input_folder = temp;
  const std::string input_name = input.has_relative_path() ? input.filename().string() : std::string();

  std::filesystem::path result;
  std::optional<std::filesystem::path> oda_folder;
  if (!converter->is_oda) {
    auto run = run_child({converter->tool, "-o", dwg2dxf_output.string(), path});
    if (run.start_error) return TextOutcome::failure("无法启动 dwg2dxf: " + *run.start_error);
    if (!run.succeeded) return TextOutcome::failure("dwg2dxf 转换失败: " + run.standard_error);
    result = dwg2dxf_output;
  } else {
    oda_folder = temp / ("vantrel-dwg-oda-" + pid);
    make_private_folder(*oda_folder);
    // This converter takes folders, not a file. It converts from the input's folder into
    // oda_folder, and the result is looked up afterwards under dxf_name(input_name).
    auto run = run_child({converter->tool, input_folder.string(), oda_folder->string(), "ACAD2018", "DXF", "0", "1"});
    if (run.start_error || !run.succeeded) {
      // The private folder is removed before either failure returns.
      std::filesystem::remove_all(*oda_folder, ignored);
      if (run.start_error) return TextOutcome::failure("无法启动 ODA 转换器: " + *run.start_error);
      return TextOutcome::failure("ODA 转换失败: " + run.standard_error);
    }
    result = *oda_folder / dxf_name(input_name);
  }

  auto read = read_result(result);
  // The result file is removed whether or not the read succeeded.
  std::filesystem::remove(result, ignored);
  if (oda_folder) std::filesystem::remove_all(*oda_folder, ignored);
  if (!read.text) return read;
  const std::string& text = *read.text;
  // Output that is only white space counts as a failure, yet a good result is returned untrimmed.
  if (trim_white_space(text).empty()) return TextOutcome::failure("转换结果为空");
  spdlog::info("DWG converted, {} bytes", text.size());
  return read;
}

}  // namespace vantrel::host
