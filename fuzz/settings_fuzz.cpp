// The settings reader on arbitrary bytes: a refusal is one clean line and
// leaves the defaults; what it reads, written back, reads the same.
#include <cstdint>

#include "fuzz_support.h"
#include "settings/browser_key_codes.h"
#include "settings/settings_file.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto known = [](const std::string& name) { return !BrowserKeyCode(name).empty(); };
  Settings settings;
  std::string error;
  if (!ParseSettings(std::string(reinterpret_cast<const char*>(data), size), known, settings, error)) {
    fuzz::CheckMessage(error);
    if (!(settings == Settings{})) fuzz::Fail("a refused file left settings other than the defaults", error);
    return 0;
  }
  Settings back;
  if (!ParseSettings(SettingsText(settings), known, back, error)) fuzz::Fail("written settings are refused", error);
  if (!(back == settings)) fuzz::Fail("written settings read back as others", SettingsText(settings));
  return 0;
}
