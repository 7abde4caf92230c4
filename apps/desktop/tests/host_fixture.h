// The functional tests' fixture: a fresh home (temporary, configuration,
// data and cache folders) per test, and the result of the test script that
// the program runs in its main page.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "host_process.h"
#include "test_files.h"

namespace vantrel::testing {

using namespace std::chrono_literals;

inline constexpr auto kStartTimeout = 90s;  // a web view on a software display under a loaded machine

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"tmp", "config", "data", "cache"}) std::filesystem::create_directories(home_ / dir);
  }

  std::map<std::string, std::string> environment(std::map<std::string, std::string> extra = {}) const {
    extra["TMPDIR"] = (home_ / "tmp").string();
    extra["XDG_CONFIG_HOME"] = (home_ / "config").string();
    extra["XDG_DATA_HOME"] = (home_ / "data").string();
    extra["XDG_CACHE_HOME"] = (home_ / "cache").string();
    return extra;
  }

  // Starts `executable` with `script` run in its main window; answers the
  // script's result.
  nlohmann::json run_script(HostProcess& host) {
    const std::string prefix = "Test script result: ";
    auto line = host.wait_for_prefix(prefix, kStartTimeout);
    if (!line) {
      ADD_FAILURE() << "no script result; output:\n"
                    << ::testing::PrintToString(host.lines()) << "\nstderr:\n"
                    << host.standard_error();
      return nlohmann::json();
    }
    return nlohmann::json::parse(line->substr(line->find(prefix) + prefix.size()));
  }

  TestFolder folder_{"vantrel-host-test"};
  const std::filesystem::path home_ = folder_.path();
};

}  // namespace vantrel::testing
