#include "shell/page_transfers.h"

#include <algorithm>
#include <new>

#include "shell/large_text.h"

namespace vantrel::shell {
namespace {

bool continues_a_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Piece ends of at most `piece` bytes, never inside a character: each piece
// is whole UTF-8 text on its own, as the page's string from it must be.
std::vector<std::size_t> piece_ends(std::string_view text, std::size_t piece) {
  std::vector<std::size_t> ends;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.size(), start + piece);
    std::size_t cut = end;
    while (cut > start && cut < text.size() && continues_a_character(text[cut])) --cut;
    end = cut > start ? cut : end;  // not UTF-8 at all: cut where the piece ends
    ends.push_back(end);
    start = end;
  }
  return ends;
}

}  // namespace

std::optional<PageTransfers::Held> PageTransfers::hold(std::string& text) {
  if (text.size() <= piece_bytes_ || transfers_.size() >= kMaxOpen) return std::nullopt;
  Transfer transfer;
  transfer.ends = piece_ends(text, piece_bytes_);
  transfer.text = std::move(text);
  const Held held{next_id_++, transfer.ends.size()};
  transfers_.emplace(held.id, std::move(transfer));
  return held;
}

std::optional<std::string> PageTransfers::next_piece(std::uint64_t id) {
  auto found = transfers_.find(id);
  if (found == transfers_.end() || found->second.upload) return std::nullopt;
  Transfer& transfer = found->second;
  const std::size_t start = transfer.next == 0 ? 0 : transfer.ends[transfer.next - 1];
  std::string piece = transfer.text.substr(start, transfer.ends[transfer.next] - start);
  if (++transfer.next == transfer.ends.size()) transfers_.erase(found);
  return piece;
}

std::optional<std::uint64_t> PageTransfers::open_upload(std::uint64_t units) {
  if (transfers_.size() >= kMaxOpen || units > kMaxUploadUnits) return std::nullopt;
  Transfer transfer;
  transfer.upload = true;
  transfer.limit = 3 * units;  // a UTF-16 unit is at most three bytes of UTF-8
  // Room for the text as it is most often (one byte a unit), taken before the
  // first piece arrives so that it does not grow by copies.
  try {
    transfer.text = large_text(0, units);
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // the text then goes with its request
  }
  const std::uint64_t id = next_id_++;
  transfers_.emplace(id, std::move(transfer));
  return id;
}

bool PageTransfers::add_piece(std::uint64_t id, std::string_view piece) {
  auto found = transfers_.find(id);
  if (found == transfers_.end() || !found->second.upload) return false;
  Transfer& transfer = found->second;
  if (piece.size() > transfer.limit - transfer.text.size()) {
    transfers_.erase(found);
    return false;
  }
  transfer.text.append(piece);
  return true;
}

std::optional<std::string> PageTransfers::take_upload(std::uint64_t id) {
  auto found = transfers_.find(id);
  if (found == transfers_.end() || !found->second.upload) return std::nullopt;
  std::string text = std::move(found->second.text);
  transfers_.erase(found);
  return text;
}

void PageTransfers::clear() {
  transfers_.clear();
  ++page_;
}

}  // namespace vantrel::shell
