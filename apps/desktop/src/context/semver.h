// Semantic versions (major.minor.patch with optional pre-release and build
// parts), as the product version must be one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel::context {

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre_release, build;
};

// Throws std::invalid_argument for a text that is not a semantic version.
SemVer parse_semver(std::string_view text);

}  // namespace vantrel::context
