// The entry point that libFuzzer and the corpus replay both call.
#ifndef CLIP_FUZZ_TARGET_H
#define CLIP_FUZZ_TARGET_H

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#endif
