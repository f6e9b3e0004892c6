// Input scripts on arbitrary text: parsed into steps whose frames add up,
// or refused with one line naming the bad line.
#include <cstdint>

#include "fuzz_support.h"
#include "platform/input_script.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputScript script;
  std::string error;
  if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) {
    if (error.rfind("line ", 0) != 0) fuzz::Fail("message does not name the line", error);
    fuzz::CheckMessage(error);
    return 0;
  }
  const int64_t total = script.TotalFrames();
  if (total < 0) fuzz::Fail("negative length", std::to_string(total));
  if (total > 0 && !script.StepAt(total - 1)) fuzz::Fail("no step on the last frame", "");
  if (script.StepAt(total)) fuzz::Fail("a step after the end", "");
  return 0;
}
