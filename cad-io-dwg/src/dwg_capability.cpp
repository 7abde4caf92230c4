/*
 * Answers fixed tables about what the DWG import can do: version rows with a status and a note,
 * entity types flagged as supported or not, import routes with a state word and a number, and
 * known limits with a severity. Each function builds its table anew on every call, and the notes
 * are UTF-8 text carried as is. is_dwg_entity_supported is the one lookup, and it rebuilds
 * entity_matrix to search it.
 */
#include "cad/io_dwg/dwg_capability.h"

#include <algorithm>


namespace cad::dwg {

// A value outside the three enumerators falls past the switch and gets an empty name;
// severity_name below does the same.
std::string_view version_status_name(VersionStatus s) {
  switch (s) {
    case VersionStatus::Full: return "Full";
    case VersionStatus::Partial: return "Partial";
    case VersionStatus::Unsupported: return "Unsupported";
  }
  return "";
}

std::string_view severity_name(Severity s) {
  switch (s) {
    case Severity::Low: return "Low";
    case Severity::Medium: return "Medium";
    case Severity::High: return "High";
    case Severity::Critical: return "Critical";
  }
  return "";
}

// Rows come in a fixed order, the second column is the version text, and only AC1015 is marked
// Full.
std::vector<VersionRow> version_matrix() {
  return {
      {"DWG 2000", "AC1015", VersionStatus::Full, "完整支持：header + 实体解析 + 对象图"},
      {"DWG R14", "AC1014", VersionStatus::Partial, "部分支持：header 完整，实体解析依赖对象图偏移"},
      {"DWG R13", "AC1013", VersionStatus::Partial, "部分支持：仅 header 检测"},
      {"DWG 2004", "AC1018", VersionStatus::Unsupported, "仅检测头部版本，不解析实体（压缩格式未实现）"},
      {"DWG 2007+", "AC1021+", VersionStatus::Unsupported, "仅检测头部版本，不解析实体"},
      {"DWG 2013+", "AC1027+", VersionStatus::Unsupported, "仅检测头部版本，不解析实体"},
      {"DWG 2018+", "AC1032+", VersionStatus::Unsupported, "仅检测头部版本，不解析实体"},
  };
}

// Nine types are flagged supported, then twelve are not, in list order.
std::vector<EntityRow> entity_matrix() {
  std::vector<EntityRow> rows;
  for (const char* name : {"LINE", "CIRCLE", "ARC", "LWPOLYLINE", "TEXT", "POINT", "INSERT", "ELLIPSE", "POLYLINE"})
    rows.push_back({name, true});
  for (const char* name : {"DIMENSION", "HATCH", "MTEXT", "3DSOLID", "BODY", "REGION", "SURFACE", "MULTILEADER",
                           "SPLINE", "VIEWPORT", "ATTDEF", "ATTRIB"})
    rows.push_back({name, false});
  return rows;
}

std::vector<ImportPathRow> import_paths() {
  return {
      {"Desktop Native (cad-io-dwg)", "原生 DWG 读取器，解析 AC1015 子集中的实体", "ready", 60},
      {"WASM Bridge (web)", "通过绑定生成器将 cad-io-dwg 编译为 WebAssembly，在浏览器中直接解析 DWG", "planned", 0},
      {"DXF Conversion (desktop tool)", "使用 ODA File Converter 或 LibreDWG 将 DWG 转为 DXF，再用 cad-io-dxf 读取", "wip",
       30},
      {"Cloud Conversion API", "调用云端 DWG→DXF 转换服务（例如第三方在线转换接口）", "not-implemented", 0},
  };
}

std::vector<LimitationRow> limitations() {
  return {
      {"DWG 2004+ 版本（AC1018+）仅检测头部，不解析实体（压缩格式未实现）", Severity::High},
      {"3D 实体（3DSOLID, BODY, REGION, SURFACE）完全不支持", Severity::Critical},
      {"复杂对象（DIMENSION, HATCH, MTEXT, MULTILEADER, SPLINE）不支持", Severity::High},
      {"块定义部分支持（INSERT 支持，但动态块参数不解析）", Severity::Medium},
      {"外部引用（XREF）路径解析在 DWG 格式下未实现", Severity::Medium},
      {"DWG 格式原创者的自定义代理实体（Proxy Entity）无法解析", Severity::Medium},
      {"加密 DWG 文件不支持", Severity::Critical},
      {"WASM 绑定层未实现，Web 端无法直接导入 DWG", Severity::High},
      {"图层/线型/标注样式等符号表部分支持", Severity::Medium},
      {"大文件（> 50MB）解析性能未优化", Severity::Low},
  };
}

// The match is exact and case-sensitive, and only against supported rows: "LINE" answers true,
// while "line", "HATCH" and an unknown name answer false. The table is rebuilt on each call.
bool is_dwg_entity_supported(std::string_view name) {
  const auto rows = entity_matrix();
  return std::any_of(rows.begin(), rows.end(),
                     [&](const EntityRow& row) { return row.supported && row.entity_name == name; });
}

// The text is a literal, so the view stays valid for the program's whole life.
std::string_view capability_summary() {
  return "DWG import goes through cad-io-dwg for an AC1015 subset (DWG 2000): the desktop path is ready and the WASM "
         "bridge is planned; 8/15 entity types are supported, and versions from 2004 on are read for their header "
         "only.";
}

}  // namespace cad::dwg
