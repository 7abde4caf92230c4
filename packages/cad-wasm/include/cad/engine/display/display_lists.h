// The display operations of the engine: one entity's record, the whole
// drawing as a JSON list or as a CDB1 binary list (normal and fast writers),
// and the delta against an earlier data version, as JSON or as CDD1 binary.
//
// CDB1 stream: a 16-byte little-endian header (magic 0x31424443 "CDB1", the
// entry count N, the byte length F of the number section and the byte length
// J of the JSON section, each unsigned 32-bit), then F / 8 binary64 numbers,
// then a JSON array of N entry objects {"m","g","k","o","n","u"}; the fast
// writer's entries of top-level entities leave out what the reader supplies
// (see Cdb1Entry in cdb1_stream.h).
//
// CDD1 delta: the delta's answer in binary, little-endian throughout. A
// 24-byte header (magic 0x31444443 "CDD1" as unsigned 32-bit; flags,
// unsigned 32-bit, bit 0 set for a full resync and the others zero; the data
// version, unsigned 64-bit; the byte length R of the removed ids and the
// byte length C of the stream of upserted records, each unsigned 32-bit),
// then the removed ids as a UTF-8 JSON array of strings of R bytes, zero
// bytes up to the next multiple of 8, and a CDB1 stream of C bytes, written
// as the fast writer writes the whole list, which ends the answer. The
// stream starts on a multiple of 8 so that its numbers can be read in place.
// A full resync carries no ids ("[]") and an empty stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/core/drawing.h"

namespace cad::display {

inline constexpr std::uint32_t kCdb1Magic = 0x31424443;
inline constexpr std::uint32_t kCdd1Magic = 0x31444443;

// The record of the entity with that id (not expanded), or "{}".
std::string entity_json(const Drawing& drawing, std::string_view id_text);
// The entity_json of each of the ids that names an entity, in their order,
// as one JSON array.
std::string entities_json(const Drawing& drawing, const std::vector<EntityId>& ids);
// The records of the ids that name an entity folded into one answer,
// {"count","record","types","varies"}: how many entities, the first one's
// record ({} for none), the count of each kind in the order the kinds first
// appear ([{"count","type"}]), and the keys of the first record whose value
// (compared as JSON text) another record differs in or lacks.
std::string merged_entities_json(const Drawing& drawing, const std::vector<EntityId>& ids);

// The shown records as a JSON array, keys in ascending order; "[]" on failure.
std::string display_list_json(const Drawing& drawing);

std::vector<std::uint8_t> display_list_binary(const Drawing& drawing);
// The same records, the common kinds written straight from the entities.
std::vector<std::uint8_t> display_list_binary_fast(const Drawing& drawing);

// How many records those lists hold, found by the same walk without writing
// any: a drawing opened is counted before its first frame asks for the list.
std::size_t display_record_count(const Drawing& drawing);

// {"fullResync","removed","upserted","version"}; takes the drawing's display
// changes, so every answer starts the next collection afresh.
std::string display_list_delta(Drawing& drawing, std::uint64_t since);
// The same delta in the CDD1 layout, its records decoded by the CDB1 reader.
std::vector<std::uint8_t> display_list_delta_binary(Drawing& drawing, std::uint64_t since);

}  // namespace cad::display
