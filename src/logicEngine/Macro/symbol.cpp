/*
 * Holds TSymbol's constructor, which moves each argument into its field, the fallback rule for its
 * value and the one-time left-label flag.
 */
#include "logicEngine/Macro/symbol.h"

#include "common/error.h"
#include "common/text_utils.h"

namespace kavrel {

TSymbol::TSymbol(std::string id, std::string hint, std::string defaultValue, bool isExplicit, std::string subType,
                 std::string type, std::string value)
    : value_(std::move(value)),
      DefaultValue_(std::move(defaultValue)),
      SymbolId_(std::move(id)),
      ValueType_(std::move(type)),
      ValueSubType_(std::move(subType)),
      Explicit_(isExplicit),
      Hint_(std::move(hint)) {}

std::string TSymbol::getValue() const {
  // An empty value of an explicit or OutPut symbol is answered as empty, not replaced by the id.
  if (Explicit_ || strLike(ValueType_, "OutPut") || !value_.empty()) return value_;
  return SymbolId_;
}

void TSymbol::setAsLeftLabel() {
  // No member of the class clears this flag, so a second call on the same symbol always throws.
  if (isLeftLabel_) {
    throw Error("Se esta intentando declarar a " + SymbolId_ + " doblemente como un rotulo izquierdo.");
  }
  isLeftLabel_ = true;
}

}  // namespace kavrel
