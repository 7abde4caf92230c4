/*
 * Tests PageTransfers, which splits a long text held for the page into pieces fetched one at a
 * time, and joins pieces uploaded by the page into one text. Held texts are cut at a piece size in
 * bytes without splitting a UTF-8 character, and are released along with their last piece. Uploads
 * are bounded by a length in units and can be taken only once. Both kinds share a limit on open
 * transfers and one id sequence that never repeats, and clear empties the table and changes the
 * page value.
 */
#include "shell/page_transfers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

using shell::PageTransfers;

// A UTF-8 continuation byte has the form 10xxxxxx, so a piece that starts with one begins in the
// middle of a character.
bool starts_inside_a_character(const std::string& piece) {
  return !piece.empty() && (static_cast<unsigned char>(piece.front()) & 0xC0) == 0x80;
}

TEST(PageTransfers, AHeldTextComesBackWholeInPiecesThatNeverSplitACharacter) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t piece;
    std::vector<std::string> pieces;
  };
  // For "ab图纸cd" with 4-byte pieces: adding the first byte of 图 to "ab" would split it, so the
  // first piece ends after 2 bytes; 图 alone takes 3 bytes, 纸c takes 4, and d is left over.
  const std::vector<Case> cases = {
      {"plain text", "0123456789", 4, {"0123", "4567", "89"}},
      {"a three-byte character across a piece end", "ab图纸cd", 4, {"ab", "图", "纸c", "d"}},
      {"a four-byte character across a piece end", "x😀😀", 5, {"x😀", "😀"}},
      {"no UTF-8 at all: cut where the piece ends", "\x80\x80\x80\x80\x80", 2, {"\x80\x80", "\x80\x80", "\x80"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageTransfers transfers(c.piece);
    std::string text = c.text;
    auto held = transfers.hold(text);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->pieces, c.pieces.size());
    std::vector<std::string> pieces;
    while (auto piece = transfers.next_piece(held->id)) pieces.push_back(*piece);
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(transfers.open_count(), 0u) << "released with its last piece";
  }
}

TEST(PageTransfers, ALargeTextIsSplitWithinThePieceSize) {
  std::string text;
  // Every seventh character takes three bytes, so the cuts often fall inside a character.
  for (int i = 0; i < 100000; ++i) text += i % 7 ? "a" : "图";
  const std::string original = text;
  PageTransfers transfers(1000);
  auto held = transfers.hold(text);
  ASSERT_TRUE(held);
  std::string joined;
  for (std::size_t i = 0; i < held->pieces; ++i) {
    auto piece = transfers.next_piece(held->id);
    ASSERT_TRUE(piece);
    EXPECT_LE(piece->size(), 1000u);
    EXPECT_FALSE(starts_inside_a_character(*piece));
    joined += *piece;
  }
  EXPECT_EQ(joined, original);
  // After the last piece the transfer is gone.
  EXPECT_FALSE(transfers.next_piece(held->id));
}

TEST(PageTransfers, ATextOfOnePieceIsNotHeld) {
  PageTransfers transfers(4);
  std::string text = "1234";
  // A text that fits in one piece goes whole: hold returns nothing and leaves the string
  // untouched.
  EXPECT_FALSE(transfers.hold(text));
  EXPECT_EQ(text, "1234");
  EXPECT_EQ(transfers.open_count(), 0u);
}

TEST(PageTransfers, UploadsAreJoinedAndTakenOnce) {
  PageTransfers transfers(4);
  auto id = transfers.open_upload(6);
  ASSERT_TRUE(id);
  EXPECT_TRUE(transfers.add_piece(*id, "ab"));
  EXPECT_TRUE(transfers.add_piece(*id, "图纸"));  // four units' worth of UTF-8 from two
  EXPECT_EQ(transfers.take_upload(*id), "ab图纸");
  EXPECT_FALSE(transfers.take_upload(*id));
  EXPECT_FALSE(transfers.add_piece(*id, "c")) << "a taken upload takes nothing more";
}

TEST(PageTransfers, AnUploadGrownBeyondItsLengthIsDropped) {
  PageTransfers transfers(4);
  auto id = transfers.open_upload(2);  // at most six bytes of UTF-8
  ASSERT_TRUE(id);
  EXPECT_TRUE(transfers.add_piece(*id, "图纸"));
  // 图纸 fills all six bytes; one more byte is over the limit, and the whole upload is discarded,
  // not only that piece.
  EXPECT_FALSE(transfers.add_piece(*id, "x"));
  EXPECT_FALSE(transfers.take_upload(*id));
  EXPECT_EQ(transfers.open_count(), 0u);
  // Lengths above kMaxUploadUnits are refused when the upload is opened.
  EXPECT_FALSE(transfers.open_upload(PageTransfers::kMaxUploadUnits + 1));
}

TEST(PageTransfers, IdsNameOnlyTheirOwnKindOfTransferAndAreNeverReused) {
  PageTransfers transfers(2);
  std::string text = "abcdef";
  auto held = transfers.hold(text);
  auto upload = transfers.open_upload(10);
  ASSERT_TRUE(held && upload);
  EXPECT_NE(held->id, *upload);
  // A held id is refused by the upload calls and an upload id by next_piece; 0 and an unknown id
  // name nothing.
  EXPECT_FALSE(transfers.add_piece(held->id, "x"));
  EXPECT_FALSE(transfers.take_upload(held->id));
  EXPECT_FALSE(transfers.next_piece(*upload));
  EXPECT_FALSE(transfers.next_piece(0));
  EXPECT_FALSE(transfers.next_piece(12345));
  ASSERT_TRUE(transfers.take_upload(*upload));
  auto again = transfers.open_upload(10);
  ASSERT_TRUE(again);
  // The new id is larger than the taken one, so ids are never handed out again.
  EXPECT_GT(*again, *upload);
}

TEST(PageTransfers, AWindowHoldsOnlyAFewTransfersAndAReplacedPageNone) {
  PageTransfers transfers(2);
  std::vector<std::uint64_t> ids;
  for (std::size_t i = 0; i < PageTransfers::kMaxOpen; ++i) {
    std::string text = "abc";
    // Even slots open uploads and odd slots hold texts, since "abc" needs two 2-byte pieces, so
    // kMaxOpen is filled with both kinds.
    auto held = i % 2 ? transfers.hold(text) : std::nullopt;
    if (held) {
      ids.push_back(held->id);
    } else {
      auto id = transfers.open_upload(3);
      ASSERT_TRUE(id);
      ids.push_back(*id);
    }
  }
  std::string text = "abc";
  EXPECT_FALSE(transfers.hold(text)) << "no room: the text goes whole";
  EXPECT_EQ(text, "abc");
  EXPECT_FALSE(transfers.open_upload(3));
  ASSERT_TRUE(transfers.take_upload(ids.front()));
  EXPECT_TRUE(transfers.open_upload(3)) << "room again once one is released";

  // clear drops every open transfer and moves to a new page value, so ids from the old page find
  // nothing.
  const auto page = transfers.page();
  transfers.clear();
  EXPECT_EQ(transfers.open_count(), 0u);
  EXPECT_NE(transfers.page(), page);
  EXPECT_FALSE(transfers.next_piece(ids[1]));
}

}  // namespace
}  // namespace vantrel::testing
