/*
 * Builds a policy hash source by running the script's bytes through a GLib SHA-256 checksum and
 * base64-encoding the 32-byte digest.
 */
#include "assets/script_hash.h"

#include <glib.h>

#include <array>

namespace vantrel::assets {

std::string csp_script_hash(std::string_view script) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(script.data()), static_cast<gssize>(script.size()));
  std::array<guint8, 32> digest{};
  gsize length = digest.size();
  // length is both input and output: it starts at the buffer size and is set to the digest's
  // length, which is the count base64 then encodes.
  g_checksum_get_digest(checksum, digest.data(), &length);
  g_checksum_free(checksum);
  gchar* encoded = g_base64_encode(digest.data(), length);
  std::string result = "'sha256-" + std::string(encoded) + "'";
  g_free(encoded);
  return result;
}

}  // namespace vantrel::assets
