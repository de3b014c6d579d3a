#include "PlumoraSkeletalRuntime/WorldSpace.h"

#include <atomic>

namespace plumora::skeletal {

namespace {
std::atomic<bool> g_yDown{false};
}

bool isYDown() { return g_yDown.load(std::memory_order_relaxed); }

void setYDown(bool yDown) { g_yDown.store(yDown, std::memory_order_relaxed); }

} // namespace plumora::skeletal
