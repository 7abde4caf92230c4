// The DWG capability tables, import options and import report as the page
// reads them: indented JSON, fields in declared order.
#include "cad/engine/dwg_json.h"

#include <gtest/gtest.h>

#include "cad/engine/json_text.h"

using namespace cad::dwg;
using Ordered = cad::OrderedJson;

TEST(DwgCapability, VersionTableIsIndentedInFieldOrder) {
  const std::string json = version_matrix_json();
  EXPECT_TRUE(json.starts_with(
      "[\n  {\n    \"version_name\": \"DWG 2000\",\n    \"version_code\": \"AC1015\",\n    \"status\": \"Full\",\n"
      "    \"note\": \"完整支持："))
      << json;
  const auto rows = Ordered::parse(json);
  ASSERT_EQ(rows.size(), 7u);
  const char* codes[] = {"AC1015", "AC1014", "AC1013", "AC1018", "AC1021+", "AC1027+", "AC1032+"};
  const char* statuses[] = {"Full", "Partial", "Partial", "Unsupported", "Unsupported", "Unsupported", "Unsupported"};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(rows[i]["version_code"], codes[i]);
    EXPECT_EQ(rows[i]["status"], statuses[i]);
  }
  EXPECT_EQ(rows[3]["note"], "仅检测头部版本，不解析实体（压缩格式未实现）");
}

TEST(DwgCapability, EntityTableHoldsNineSupportedThenTwelveNot) {
  const auto rows = Ordered::parse(entity_matrix_json());
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[8].dump(), R"({"entity_name":"POLYLINE","supported":true})");
  EXPECT_EQ(rows[9].dump(), R"({"entity_name":"DIMENSION","supported":false})");
  EXPECT_EQ(rows[20].dump(), R"({"entity_name":"ATTRIB","supported":false})");
}

TEST(DwgCapability, PathsAndLimitations) {
  const auto paths = Ordered::parse(import_paths_json());
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(
      paths[2].dump(),
      R"j({"path_name":"DXF Conversion (desktop tool)","description":"使用 ODA File Converter 或 LibreDWG 将 DWG 转为 DXF，再用 cad-io-dxf 读取","status":"wip","coverage_percent":30})j");
  EXPECT_EQ(paths[0]["status"], "ready");
  EXPECT_EQ(paths[0]["coverage_percent"], 60);
  EXPECT_EQ(paths[1]["status"], "planned");
  EXPECT_EQ(paths[3]["status"], "not-implemented");
  const auto limits = Ordered::parse(limitations_json());
  ASSERT_EQ(limits.size(), 10u);
  const char* severities[] = {"High",   "Critical", "High", "Medium", "Medium",
                              "Medium", "Critical", "High", "Medium", "Low"};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(limits[i]["severity"], severities[i]) << i;
  EXPECT_EQ(limits[9]["description"], "大文件（> 50MB）解析性能未优化");
  EXPECT_NE(limits[5]["description"].get<std::string>().find("（Proxy Entity）"), std::string::npos);
}

TEST(DwgCapability, TheMatrixHoldsTheFourTablesInOrder) {
  const std::string json = capability_matrix_json();
  const auto matrix = Ordered::parse(json);
  std::vector<std::string> keys;
  for (const auto& [key, value] : matrix.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"version_matrix", "entity_matrix", "import_paths", "limitations",
                                            "overall_confidence", "summary"}));
  EXPECT_EQ(matrix["version_matrix"], Ordered::parse(version_matrix_json()));
  EXPECT_EQ(matrix["entity_matrix"], Ordered::parse(entity_matrix_json()));
  EXPECT_EQ(matrix["import_paths"], Ordered::parse(import_paths_json()));
  EXPECT_EQ(matrix["limitations"], Ordered::parse(limitations_json()));
  EXPECT_NE(json.find("\n  \"overall_confidence\": 0.45,\n"), std::string::npos);
  EXPECT_NE(matrix["summary"].get<std::string>().find("8/15"), std::string::npos);
}

TEST(DwgCapability, DefaultImportOptions) {
  EXPECT_EQ(import_options_default_json(),
            "{\n  \"merge_into_current\": false,\n  \"scale_factor\": 1.0,\n  \"preserve_layers\": true,\n"
            "  \"preserve_blocks\": true,\n  \"show_report\": true\n}");
}

TEST(DwgImportReportJson, FieldsInDeclaredOrder) {
  const auto report = simulate_import_report("a.dwg", "AC1015", "LINE:10, CIRCLE:+5, HATCH:x, SPLINE", 12);
  EXPECT_EQ(report_json(report),
            "{\n"
            "  \"file_path\": \"a.dwg\",\n"
            "  \"version_detected\": \"AC1015\",\n"
            "  \"version_status\": \"Supported\",\n"
            "  \"entities\": [\n"
            "    {\n"
            "      \"entity_type\": \"LINE\",\n"
            "      \"count_success\": 10,\n"
            "      \"count_skipped\": 0,\n"
            "      \"supported\": true\n"
            "    },\n"
            "    {\n"
            "      \"entity_type\": \"CIRCLE\",\n"
            "      \"count_success\": 5,\n"
            "      \"count_skipped\": 0,\n"
            "      \"supported\": true\n"
            "    }\n"
            "  ],\n"
            "  \"total_entities\": 15,\n"
            "  \"success_count\": 15,\n"
            "  \"skipped_count\": 0,\n"
            "  \"success_rate\": 1.0,\n"
            "  \"warnings\": [],\n"
            "  \"errors\": [],\n"
            "  \"import_duration_ms\": 12\n"
            "}");
  EXPECT_EQ(import_recommendation(report_json(report)), "Success");
}

TEST(DwgImportReportJson, TextsThatAreNotACompleteReportFail) {
  const std::string good = report_json(simulate_import_report("", "AC1015", "LINE:1", 0));
  ASSERT_EQ(import_recommendation(good), "Success");
  EXPECT_EQ(import_recommendation(good + " \n"), "Success");
  EXPECT_EQ(import_recommendation(good + "x"), "Failed");
  EXPECT_EQ(import_recommendation("{}"), "Failed");
  EXPECT_EQ(import_recommendation(""), "Failed");
  EXPECT_EQ(import_recommendation("[]"), "Failed");
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  EXPECT_EQ(import_recommendation(with("\"file_path\": \"\",", "")), "Failed") << "a missing field";
  EXPECT_EQ(import_recommendation(with("\"total_entities\": 1", "\"total_entities\": -1")), "Failed");
  EXPECT_EQ(import_recommendation(with("\"total_entities\": 1", "\"total_entities\": 1.5")), "Failed");
  EXPECT_EQ(import_recommendation(with("\"supported\": true", "\"supported\": 1")), "Failed");
  EXPECT_EQ(import_recommendation(with("\"count_skipped\": 0,", "")), "Failed") << "an entity needs four fields";
  EXPECT_EQ(import_recommendation(with("\"success_rate\": 1.0", "\"success_rate\": 1")), "Success");
  EXPECT_EQ(import_recommendation(with("\"file_path\": \"\"", "\"file_path\": \"\", \"extra\": [1]")), "Success")
      << "unknown keys are ignored";
}
