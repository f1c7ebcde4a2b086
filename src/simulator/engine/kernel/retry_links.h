#pragma once

#include <cstdint>
#include <vector>

namespace kavrel {

using TRetryLinks = std::vector<int32_t>;  // retry numbers, ascending, no duplicates

}  // namespace kavrel
