// Large texts between the host and one window's page, in pieces. Handed over
// as one message, a whole drawing is copied several times by the web engine,
// each time into a fresh block of its whole size, whose first touch costs
// more than the copying itself; pieces of a few megabytes keep every such
// block small. A reply larger than one piece is held here and the page pulls
// its pieces in order; a large argument comes here piece by piece before the
// request that names it. Transfers are named by ids given out here and never
// reused, a window holds only a few at a time, and each is released when
// taken whole, when the page is replaced, or with the window. A piece carries
// text only: what is done with it is always named by the request it belongs to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::shell {

class PageTransfers {
 public:
  static constexpr std::size_t kPieceBytes = std::size_t{4} << 20;
  static constexpr std::size_t kMaxOpen = 8;
  // The longest text the page can make (a JavaScript string's limit), in UTF-16 units.
  static constexpr std::uint64_t kMaxUploadUnits = (std::uint64_t{1} << 31) - 1;

  explicit PageTransfers(std::size_t piece_bytes = kPieceBytes) : piece_bytes_(piece_bytes) {}

  struct Held {
    std::uint64_t id;
    std::size_t pieces;
  };
  // Takes `text` to be pulled in pieces when it is larger than one piece and
  // the window has room for another transfer; otherwise leaves it as it is
  // and answers nothing.
  std::optional<Held> hold(std::string& text);
  // The next piece of a held text; the transfer is released with its last
  // piece. Nothing for an id that names no held text.
  std::optional<std::string> next_piece(std::uint64_t id);

  // Opens an upload of a text of `units` UTF-16 units; nothing when the
  // window has no room for another transfer or the length is beyond any text.
  std::optional<std::uint64_t> open_upload(std::uint64_t units);
  // Appends a piece of UTF-8 text. False for an id that names no open upload,
  // and for a text grown beyond what its length allows (the upload is then
  // dropped).
  bool add_piece(std::uint64_t id, std::string_view piece);
  // The whole text of an upload, which is released. Nothing for an id that
  // names no open upload.
  std::optional<std::string> take_upload(std::uint64_t id);

  // Drops every transfer: the page that asked for them is gone. Counts the
  // pages shown, so that an answer to a request of an earlier page holds nothing.
  void clear();
  std::uint64_t page() const { return page_; }

  std::size_t open_count() const { return transfers_.size(); }

 private:
  struct Transfer {
    bool upload = false;
    std::string text;
    std::uint64_t limit = 0;        // uploads: the most bytes the text may have
    std::vector<std::size_t> ends;  // held texts: where each piece ends
    std::size_t next = 0;           // held texts: the next piece
  };

  std::size_t piece_bytes_;
  std::map<std::uint64_t, Transfer> transfers_;
  std::uint64_t next_id_ = 1;
  std::uint64_t page_ = 0;
};

}  // namespace vantrel::shell
