#pragma once

#include <cstddef>
#include <functional>

namespace kavrel {

// What RunWithLargeStack reserves: address space, touched only as far as the
// work goes down.
inline constexpr size_t kLargeStackBytes = size_t{512} << 20;

// Runs f on a thread whose stack holds the recursion of very deep models
// (thousands of nested composed modules, long chains of links) and answers
// what f answers; an exception f raises comes out here. While it runs, the
// signals sent to the process reach that thread. When no such thread can be
// made, f runs on the calling thread.
int RunWithLargeStack(const std::function<int()>& f, size_t bytes = kLargeStackBytes);

}  // namespace kavrel
