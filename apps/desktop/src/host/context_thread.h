// Runs the building of the application context on a thread of its own with
// an 8 MiB stack, as the context is large and built by deep calls.
#pragma once

#include <cstddef>
#include <functional>

namespace vantrel::host {

inline constexpr std::size_t kContextThreadStackSize = 8 * 1024 * 1024;

// Runs `work` on the context thread and waits for it. False when `work`
// panicked or threw (reported through the panic log). Panics when the thread
// cannot be created.
bool run_on_context_thread(const std::function<void()>& work);

}  // namespace vantrel::host
