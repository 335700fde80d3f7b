/*
 * Saves the root's children that ended before the first error in broken XML: expat parses until it
 * stops, and the text is cut after the last such child and the root closed again. The handlers
 * note depth and byte positions in Progress, which WholeElementsOf reads once the parse is over.
 */
#include "whole_elements.h"

#include <expat.h>

#include <memory>
#include <type_traits>

namespace {

// Follows the parse: the root's name, and where its last whole child ended.
struct Progress {
  XML_Parser parser = nullptr;
  std::string root;
  int depth = 0;
  std::size_t childrenEnd = 0;
  std::size_t children = 0;
};

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char**) {
  auto& progress = *static_cast<Progress*>(data);
  if (progress.depth++ == 0) progress.root = name;
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  auto& progress = *static_cast<Progress*>(data);
  // After the decrement, 1 means a child of the root has ended; deeper elements and the root
  // itself are passed over.
  if (--progress.depth != 1) return;
  // The event's start plus its length is the offset just past the child.
  progress.childrenEnd =
      static_cast<std::size_t>(XML_GetCurrentByteIndex(progress.parser) +
                               XML_GetCurrentByteCount(progress.parser));
  ++progress.children;
}

}  // namespace

std::optional<WholeElements> WholeElementsOf(const std::string& text) {
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)>
      parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (!parser) return std::nullopt;
  Progress progress;
  progress.parser = parser.get();
  XML_SetUserData(parser.get(), &progress);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  const bool parsed =
      XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()),
                XML_TRUE) == XML_STATUS_OK;
  if (parsed || progress.children == 0) return std::nullopt;
  return WholeElements{
      text.substr(0, progress.childrenEnd) + "\n</" + progress.root + ">\n",
      progress.children};
}
