#include "common/large_stack.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kavrel {
namespace {

// Goes down `levels` calls of 64 KiB of stack each and answers how deep it went.
int goDown(int levels) {
  volatile char frame[64 * 1024];
  frame[0] = static_cast<char>(levels);
  frame[sizeof frame - 1] = frame[0];
  return levels == 0 ? 0 : 1 + goDown(levels - 1) + (frame[sizeof frame - 1] - frame[0]);
}

TEST(LargeStack, HoldsMoreThanAnOrdinaryThreadAndBringsBackAnswersAndErrors) {
  // 256 levels of 64 KiB: 16 MiB, twice an ordinary main thread's stack.
  EXPECT_EQ(RunWithLargeStack([] { return goDown(256); }), 256);
  EXPECT_THROW(RunWithLargeStack([]() -> int { throw std::runtime_error("falla"); }), std::runtime_error);
}

}  // namespace
}  // namespace kavrel
