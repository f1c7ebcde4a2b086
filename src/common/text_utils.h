#pragma once

#include <string>
#include <string_view>

// Small text helpers shared by every layer. All comparisons here treat only
// ASCII letters case-insensitively, which is what every name rule needs.
namespace kavrel {

// Equality ignoring letter case.
bool strLike(std::string_view a, std::string_view b);

std::string upperCase(std::string_view s);
std::string trim(std::string_view s);

}  // namespace kavrel
