// The libFuzzer entry point of one harness; TL_FUZZ_HARNESS names its function.

#include "fuzz/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::TL_FUZZ_HARNESS(data, size);
}
