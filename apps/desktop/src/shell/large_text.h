// Storage for texts the size of a whole drawing. A fresh buffer is touched
// page by page when it is first written, and each 4 KiB page costs a fault;
// for a buffer of many megabytes that first touch can take longer than
// reading the file into it. Where the system offers huge pages on request,
// these buffers ask for them, so the first touch costs a few faults instead
// of tens of thousands.
#pragma once

#include <cstddef>
#include <string>

namespace vantrel::shell {

// A string of `size` bytes (their value unspecified until written) that
// can grow by `spare` bytes more without moving.
std::string large_text(std::size_t size, std::size_t spare = 0);

}  // namespace vantrel::shell
