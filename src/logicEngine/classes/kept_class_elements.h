#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kavrel {

// The `moduleclass` elements of a class document that could not be made into
// classes, each copied as it stood. Writing the classes again puts every one
// back verbatim at its place among the loaded classes, so that rewriting a
// store or a model never loses what it could not read.
//
// A place is the number of loaded classes that stood before the element;
// removing a loaded class moves the places after it up by one, appending a
// class changes none.
class TKeptClassElements {
 public:
  // Copies `element`, which stood after `loadedBefore` loaded classes.
  void keep(const pugi::xml_node& element, size_t loadedBefore);
  // The loaded class at `index` left the list.
  void classRemoved(size_t index);
  void clear() { elements_.clear(); }
  bool empty() const { return elements_.empty(); }
  // The className attributes, in document order.
  std::vector<std::string> names() const;

  // Appends to `gclasses`, in document order, a copy of each kept element
  // and, through writeClass(i, moduleclass), each of `count` loaded classes
  // into a fresh `moduleclass` element. Places beyond the list go last.
  void writeAround(size_t count, pugi::xml_node gclasses,
                   const std::function<void(size_t, pugi::xml_node)>& writeClass) const;

 private:
  struct Element {
    size_t loadedBefore = 0;
    std::shared_ptr<const pugi::xml_document> copy;  // holds the element alone
  };
  std::vector<Element> elements_;  // in document order
};

}  // namespace kavrel
