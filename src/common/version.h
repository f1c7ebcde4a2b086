#pragma once

namespace kavrel {

// The release shown in the status bar and by `kavrel-cli --version`.
inline constexpr const char* kVersion = "1.2020.07.28";
inline constexpr const char* kStatusText = "Kavrel v1.2020.07.28 BETA!!";

}  // namespace kavrel
