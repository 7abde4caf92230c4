/*
 * Tests the locale rules and the locale file in a configuration directory. locale_from_text trims
 * white space, including Unicode white space, and maps only an exact "en" to English and anything
 * else to "zh-CN". read_locale falls back to "zh-CN" when there is no path, no file, or a folder
 * in the file's place. write_locale creates missing parent folders and stores the normalised value
 * as the whole file, while a missing path is ignored.
 */
#include "host/locale_file.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace vantrel::host {
namespace {

class LocaleFileTest : public ::testing::Test {
 protected:
  vantrel::testing::TestFolder folder_{"vantrel-locale-test"};
  // The fixture does not create dir_, so the missing-file test can check that reading creates
  // nothing.
  const std::filesystem::path dir_ = folder_.path() / "config";
};

TEST(LocaleText, IsEnglishOnlyForExactlyEnAfterTrimming) {
  const std::pair<std::string, std::string> cases[] = {
      {"en", "en"},
      {"en\n", "en"},
      {" \t en \r\n", "en"},
      {"en\u3000", "en"},  // ideographic space is white space too
      {"zh-CN", "zh-CN"},
      {"EN", "zh-CN"},
      {"zh-cn", "zh-CN"},
      {"en more words", "zh-CN"},
      {"fr", "zh-CN"},
      {"", "zh-CN"},
      {std::string("en\0", 3), "zh-CN"},
      {"en\xff", "zh-CN"},  // not UTF-8
  };
  for (const auto& [text, locale] : cases) EXPECT_EQ(locale_from_text(text), locale) << text;
}

TEST_F(LocaleFileTest, LivesInTheConfigurationDirectory) {
  EXPECT_EQ(locale_file_in(dir_), dir_ / "locale.txt");
  EXPECT_FALSE(locale_file_in(std::nullopt));
}

TEST_F(LocaleFileTest, AMissingFileGivesChineseAndCreatesNothing) {
  EXPECT_EQ(read_locale(locale_file_in(dir_)), "zh-CN");
  EXPECT_EQ(read_locale(std::nullopt), "zh-CN");
  EXPECT_FALSE(std::filesystem::exists(dir_));
}

TEST_F(LocaleFileTest, AFolderInPlaceOfTheFileGivesChinese) {
  std::filesystem::create_directories(dir_ / "locale.txt");
  EXPECT_EQ(read_locale(locale_file_in(dir_)), "zh-CN");
}

TEST_F(LocaleFileTest, WritesTheNormalisedLocaleAsTheWholeFile) {
  auto file = locale_file_in(dir_ / "nested");
  write_locale(file, "en");
  EXPECT_EQ(vantrel::testing::read_bytes(*file), "en");
  EXPECT_EQ(read_locale(file), "en");
  write_locale(file, "fr");
  // An unknown locale is stored in its normalised form.
  EXPECT_EQ(vantrel::testing::read_bytes(*file), "zh-CN");
  write_locale(std::nullopt, "en");  // nothing to write to: ignored
}

}  // namespace
}  // namespace vantrel::host
