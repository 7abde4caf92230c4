// Reading the fixture web build from disk, to compare with what is served.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantrel::testing {

#ifdef VANTREL_FIXTURE_DIST
// The fixture web build the test programs' asset tables embed.
inline const std::filesystem::path kFixtureDist = VANTREL_FIXTURE_DIST;
#endif

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "/" + relative path of every file under `root`, sorted.
inline std::vector<std::string> asset_keys(const std::filesystem::path& root) {
  std::vector<std::string> keys;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    if (item.is_regular_file()) keys.push_back("/" + std::filesystem::relative(item.path(), root).generic_string());
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// A fresh folder named after the running test, removed with the object.
class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() { std::filesystem::remove_all(path_); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vantrel::testing
