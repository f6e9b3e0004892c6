// The music reader on arbitrary text: tunes whose notes run in order within
// their length and play without end or fault, or a refusal with one line
// naming the bad line.
#include <cstdint>

#include "audio/mml_reader.h"
#include "audio/tune_player.h"
#include "fuzz_support.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Tune> tunes;
  std::string error;
  if (!ReadTunes(std::string(reinterpret_cast<const char*>(data), size), tunes, error)) {
    if (error.rfind("line ", 0) != 0) fuzz::Fail("message does not name the line", error);
    fuzz::CheckMessage(error);
    return 0;
  }
  for (const Tune& tune : tunes) {
    if (tune.Length < 0) fuzz::Fail("negative length", tune.Name);
    for (const Channel& channel : tune.Channels) {
      int64_t last = 0;
      for (const Note& note : channel.Notes) {
        if (note.Start < last || note.GateEnd < note.Start || note.GateEnd > tune.Length)
          fuzz::Fail("a note out of order or past the tune's end", tune.Name);
        last = note.Start;
      }
    }
    // A little of each, round the loop of a short one.
    TunePlayer player;
    player.Play(&tune);
    std::vector<int32_t> mix(4096, 0);
    player.Render(mix.data(), static_cast<int>(mix.size()));
  }
  return 0;
}
