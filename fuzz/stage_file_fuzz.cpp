// The stage-file reader on arbitrary text: one board is read, or one line
// naming the file says why not, and nothing half-loaded is left.
#include <array>
#include <cstdint>

#include "engine/stage_file.h"
#include "fuzz_support.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<StageGrid, 2> boards{};
  std::string error;
  const bool loaded =
      LoadStageText(std::string(reinterpret_cast<const char*>(data), size), "stages.txt", boards.data(), 1, error);
  if (!loaded) {
    if (error.rfind("stages.txt: ", 0) != 0) fuzz::Fail("message does not name the file", error);
    fuzz::CheckMessage(error);
    if (boards[0].Kind != StageGrid{}.Kind) fuzz::Fail("a refused file changed the boards", error);
    return 0;
  }
  for (int r = 0; r < StageGrid::Rows; ++r) {
    for (int c = 0; c < StageGrid::Cols; ++c) {
      const int i = StageGrid::Index(r, c);
      if (boards[0].Top[i] != 16 * r || boards[0].Bottom[i] != 0 || boards[0].Breaking[i] != 0)
        fuzz::Fail("a loaded board has wrong edges", std::to_string(i));
    }
  }
  if (boards[1].Kind != StageGrid{}.Kind) fuzz::Fail("a board past the count was written", "");
  return 0;
}
