/*
 * Implements IPropertyOwner for property tests. Unique values are seized from and released to the
 * shared TUniquesManager. A request for an owner property is passed to the parent's PropertyAdd,
 * and a removal lowers that property's reference count in the parent. PropertyAdd both creates new
 * properties and reuses existing ones, and in every case raises the reference count by one, so
 * each add must be balanced by a DecReference.
 */
#pragma once

// A property owner for property tests: unique values in a real uniques
// manager, owner properties in a plain list on an optional parent that counts
// references the way a composed module does.
#include <memory>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/text_utils.h"
#include "logicEngine/model/module_property.h"
#include "logicEngine/model/uniques_manager.h"

namespace kavrel::testing {

class FakePropertyOwner : public IPropertyOwner {
 public:
  FakePropertyOwner(const TMacroEnv& env, TUniquesManager& uniques, std::string name,
                    FakePropertyOwner* parent = nullptr)
      : env_(env), uniques_(uniques), name_(std::move(name)), parent_(parent) {}

  // Returns the first property whose name strLike matches, or nullptr when none does.
  TModuleProperty* find(const std::string& name) const {
    for (const auto& p : props) {
      if (strLike(p->getName(), name)) return p.get();
    }
    return nullptr;
  }

  TModuleProperty* PropertyAdd(const std::string& name, const std::string& value, const std::string& hint,
                               const std::string& type, const std::string& subtype, bool unique) {
    TModuleProperty* p = find(name);
    if (p) {
      // An existing property takes the new value only if it has no explicit value yet. Its hint is
      // replaced only by a non-empty one, and its unique flag is always overwritten.
      if (p->getExplisitValue().empty()) p->setValue(value);
      if (!hint.empty()) p->setHint(hint);
      p->setUnique(unique);
    } else {
      props.push_back(createProperty(*this, env_, name, value, hint, type, subtype, true, unique));
      p = props.back().get();
    }
    // Both a reused and a newly created property gain one reference per call.
    p->IncReference();
    return p;
  }

  // Undoes one AddOwnerProperty by lowering the reference count of the property held by the
  // parent.
  void RemoveOwnerProperty(const std::string& name) override { parent_->find(name)->DecReference(); }
  TModuleProperty* AddOwnerProperty(const std::string& name, const std::string& value, const std::string& hint,
                                    const std::string& type, const std::string& subtype, bool unique) override {
    // An owner without a parent cannot hold owner properties, so the request throws Error.
    if (!parent_) throw Error("Imposible crear porpiedad.");
    return parent_->PropertyAdd(name, value, hint, type, subtype, unique);
  }
  std::string seizePropertyUniqueValue(const std::string& subtype, const std::string& value) override {
    return uniques_.seizeValue(subtype, value);
  }
  void relesePropertyUniqueValue(const std::string& subtype, const std::string& value) override {
    uniques_.releaseValue(subtype, value);
  }
  std::string getname() const override { return name_; }

  // Public, so that tests can inspect or change the properties directly.
  std::vector<std::unique_ptr<TModuleProperty>> props;

 private:
  const TMacroEnv& env_;
  TUniquesManager& uniques_;
  std::string name_;
  // Not owned, and null for a top-level owner.
  FakePropertyOwner* parent_;
};

}  // namespace kavrel::testing
