// The settings reader on arbitrary bytes: every line it skips is named in
// one clean line; what it reads, written back, reads the same; and a change
// merged into the bytes reads back as the change, with the same lines
// skipped and nothing changed when nothing did.
#include <cstdint>

#include "fuzz_support.h"
#include "settings/browser_key_codes.h"
#include "settings/settings_file.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto known = [](const std::string& name) { return !BrowserKeyCode(name).empty(); };
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<SkippedLine> skipped;
  const Settings settings = ParseSettings(text, known, skipped);
  for (const SkippedLine& line : skipped) {
    const std::string message = "line " + std::to_string(line.Line) + ": " + line.What;
    fuzz::CheckMessage(message);
    if (line.Line < 1 || static_cast<size_t>(line.Line) > size + 1) fuzz::Fail("a skipped line past the end", message);
  }
  std::vector<SkippedLine> again;
  if (!(ParseSettings(SettingsText(settings), known, again) == settings) || !again.empty())
    fuzz::Fail("written settings read back as others", SettingsText(settings));

  if (MergeSettings(text, settings, settings, known) != text) fuzz::Fail("an empty change changed the file", text);
  Settings changed = settings;
  changed.Fullscreen = !changed.Fullscreen;
  changed.Sound.Muted = !changed.Sound.Muted;
  changed.Sound.Volume = (changed.Sound.Volume + 37) % 101;
  changed.Scale = changed.Scale % 8 + 1;
  changed.Language = changed.Language == "en" ? "ja" : "en";
  const std::string merged = MergeSettings(text, settings, changed, known);
  std::vector<SkippedLine> mergedSkipped;
  if (!(ParseSettings(merged, known, mergedSkipped) == changed)) fuzz::Fail("a merged change reads back as another", merged);
  if (mergedSkipped.size() != skipped.size()) fuzz::Fail("a merged change skips other lines", merged);
  for (size_t i = 0; i < skipped.size(); ++i) {
    if (mergedSkipped[i].What != skipped[i].What) fuzz::Fail("a merged change skips other lines", merged);
  }
  return 0;
}
