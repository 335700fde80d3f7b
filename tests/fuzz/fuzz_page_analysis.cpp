// Fuzz target: any page body must analyse without a crash, a leak or
// undefined behaviour, and every node must be well formed. (A "%00" in a
// page ends a C string early, so the text of a field is not checked.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  VideoInfoNode* list = clipcore::AnalyzePage(body);
  for (VideoInfoNode* node = list; node != nullptr; node = node->next) {
    const bool wellFormed =
        node->url != nullptr && node->title != nullptr &&
        (node->label == nullptr) == (node->extension == nullptr) &&
        node->reserved == nullptr;
    if (!wellFormed) std::abort();
  }
  clipcore::FreeVideoInfo(nullptr, list);
  return 0;
}
