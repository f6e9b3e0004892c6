// The board editor's stage-file writer on arbitrary text: a file the game
// reads comes back byte for byte when nothing was changed, and with a few
// values changed it reads back as edited and changes nothing else on a
// second save.
#include <cstdint>
#include <vector>

#include "editor/stage_text.h"
#include "fuzz_support.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  editor::StageText file;
  std::vector<StageGrid> boards;
  std::string error;
  if (!file.Parse(text, "stages.txt", 1, boards, error)) {
    fuzz::CheckMessage(error);
    if (!boards.empty()) fuzz::Fail("a refused file gave boards", error);
    return 0;
  }
  if (file.Render(boards) != text) fuzz::Fail("an unchanged board did not come back byte for byte", "");
  // Values taken from the input itself, so the fuzzer steers them too.
  const int16_t kinds[] = {0, 21, -32768, 32767};
  for (int n = 0; n < 4; ++n) {
    const size_t cell = size > 0 ? (data[static_cast<size_t>(n) % size] * 7u + static_cast<size_t>(n) * 61u) % StageGrid::Cells : 0;
    boards[0].Kind[cell] = kinds[n];
  }
  const std::string edited = file.Render(boards);
  editor::StageText again;
  std::vector<StageGrid> read;
  if (!again.Parse(edited, "stages.txt", 1, read, error)) fuzz::Fail("an edited file no longer reads", error);
  if (read[0].Kind != boards[0].Kind) fuzz::Fail("an edited file reads back otherwise", "");
  if (again.Render(read) != edited) fuzz::Fail("a second save changed the file", "");
  return 0;
}
