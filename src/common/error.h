#pragma once

#include <stdexcept>
#include <string>

namespace kavrel {

// The exception of the modelling layers (catalogue, macro language, classes,
// logic model). Its message is the Spanish text shown to the user; each layer
// that catches and rethrows puts its own context in front.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kavrel
