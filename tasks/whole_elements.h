// What is whole in an XML file cut short or damaged part-way: the root's
// children that ended before the damage. Window-free.
#ifndef TASKS_WHOLE_ELEMENTS_H
#define TASKS_WHOLE_ELEMENTS_H

#include <cstddef>
#include <optional>
#include <string>

struct WholeElements {
  std::string text;  // the document up to them, its root closed
  std::size_t count = 0;
};

// The whole children of text's root before its damage; none when text is
// no damaged XML (whole, or damaged before its root's first child ended).
std::optional<WholeElements> WholeElementsOf(const std::string& text);

#endif
