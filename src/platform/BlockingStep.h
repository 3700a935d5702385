#pragma once

#include <chrono>
#include <functional>

namespace BlockingStep {

// Runs a step that blocks (a flush to the disk, reading a large file, decoding a picture) on a
// thread of its own, and calls `meanwhile` on the calling thread every `every` until the step
// ends, so the caller's windows keep answering and its progress keeps being told. Returns when
// the step has ended; an exception the step throws is thrown again here.
void run(const std::function<void()> &step, std::chrono::milliseconds every, const std::function<void()> &meanwhile);

} // namespace BlockingStep
