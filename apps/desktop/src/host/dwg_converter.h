// DWG-to-DXF conversion through an outside converter found on the machine:
// dwg2dxf of LibreDWG, or the ODA File Converter.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/host_files.h"

namespace vantrel::host {

// Probed in this order; the first present wins. A candidate holding "/" is
// present when the path exists, a bare name when the shell finds it.
inline constexpr std::array<std::string_view, 6> kConverterCandidates{
    "dwg2dxf",
    "/opt/homebrew/bin/dwg2dxf",
    "/usr/local/bin/dwg2dxf",
    "/Applications/ODAFileConverter.app/Contents/MacOS/ODAFileConverter",
    "/Applications/ODAFileConverter.app/Contents/MacOS/ODAFileConverterGUI",
    "ODAFileConverter",
};

inline constexpr std::string_view kNoConverterError =
    "DWG_NO_CONVERTER: 未找到 DWG 转换器。请安装 libredwg（brew install libredwg）或 ODA File Converter";

struct FoundConverter {
  std::string tool;  // the candidate as listed
  bool is_oda = false;
};

// `sh -c` text that succeeds when `name` is on the search path, with the name
// single-quoted safely.
std::string command_probe_script(std::string_view name);

std::optional<FoundConverter> find_dwg_converter(std::span<const std::string_view> candidates = kConverterCandidates);

// The DXF text of the DWG file at `path` (untrimmed), or the error text.
// Conversions run one at a time in the process.
TextOutcome convert_dwg_to_dxf(const std::string& path,
                               std::span<const std::string_view> candidates = kConverterCandidates);

}  // namespace vantrel::host
