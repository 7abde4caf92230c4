// The event bridge natively: 100,000 move events delivered as one batch
// against the same events delivered by single calls, per event. The batch is
// parsed once and each event once, so the two should cost about the same.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cad/engine/events/event_bridge.h"

// Processor time: the machine may be shared, and waiting is not work.
static double cpu_nanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e9 + static_cast<double>(t.tv_nsec);
}

int main() {
  constexpr std::size_t kEvents = 100'000;
  std::vector<std::string> moves;
  moves.reserve(kEvents);
  for (std::size_t i = 0; i < kEvents; ++i)
    moves.push_back(nlohmann::json{{"type", "move"}, {"x", i * 0.5}, {"y", i * 0.25}}.dump());
  const std::string batch = nlohmann::json{{"mouse", moves}, {"keyboard", nlohmann::json::array()}}.dump();

  cad::events::EventBridge bridge;
  double sum = 0;
  bridge.set_mouse_handler([&](const cad::events::MouseEvent& e) { sum += e.x; });
  double single = 1e300, batched = 1e300;
  for (int round = 0; round < 5; ++round) {
    double start = cpu_nanoseconds();
    for (const std::string& move : moves) bridge.handle_mouse_event(move);
    single = std::min(single, (cpu_nanoseconds() - start) / kEvents);
    start = cpu_nanoseconds();
    bridge.handle_batch_events(batch);
    batched = std::min(batched, (cpu_nanoseconds() - start) / kEvents);
  }
  std::printf("%-36s %10s\n", "processor ns per move (best of 5)", "native");
  std::printf("%-36s %10.0f\n", "single handleMouseEvent calls", single);
  std::printf("%-36s %10.0f\n", "one handleBatchEvents of 100,000", batched);
  std::printf("%-36s %10.2f (limit 2)\n", "ratio batch / single", batched / single);
  return sum > 0 ? 0 : 1;
}
