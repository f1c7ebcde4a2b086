/*
 * Stores, for each `moduleclass` element that could not be loaded, a private copy and its place.
 * It shifts places when loaded classes are removed, and interleaves the copies with freshly
 * written classes.
 */
#include "logicEngine/classes/kept_class_elements.h"

namespace kavrel {

void TKeptClassElements::keep(const pugi::xml_node& element, size_t loadedBefore) {
  auto copy = std::make_shared<pugi::xml_document>();
  // A document of its own keeps the copy alive after the source document is gone.
  copy->append_copy(element);
  elements_.push_back({loadedBefore, std::move(copy)});
}

void TKeptClassElements::classRemoved(size_t index) {
  for (auto& e : elements_) {
    // Only places strictly after the index shift: an element at place 2 stays in front of whatever
    // class is now at index 2.
    if (e.loadedBefore > index) --e.loadedBefore;
  }
}

std::vector<std::string> TKeptClassElements::names() const {
  std::vector<std::string> out;
  for (const auto& e : elements_) out.push_back(e.copy->first_child().attribute("className").as_string());
  return out;
}

void TKeptClassElements::writeAround(size_t count, pugi::xml_node gclasses,
                                     const std::function<void(size_t, pugi::xml_node)>& writeClass) const {
  auto next = elements_.begin();
  for (size_t i = 0; i <= count; ++i) {
    // At step i, every element placed at or before i goes in front of class i, and at i == count
    // the remainder goes last: with count 2 and places 0 and 5, the output is element, class 0,
    // class 1, element.
    for (; next != elements_.end() && (next->loadedBefore <= i || i == count); ++next) {
      gclasses.append_copy(next->copy->first_child());
    }
    if (i < count) writeClass(i, gclasses.append_child("moduleclass"));
  }
}

}  // namespace kavrel
