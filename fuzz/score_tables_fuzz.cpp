// The score tables' readers on arbitrary bytes: a table file of each mode
// and a file of all the tables; whatever they take in writes back as text
// that reads back the same.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "tables/score_bundle.h"
#include "tables/score_table.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const TableMode& mode : TableModes()) {
    ScoreTable table, back;
    std::string why;
    if (!ParseTable(text, mode.Mode, table, why)) continue;
    if (table.Entries.size() > TableSize) fuzz::Fail("a table holds more than ten games", mode.Word);
    if (!ParseTable(TableText(table), mode.Mode, back, why) || !(back == table))
      fuzz::Fail("a table read in does not read back the same", why);
  }
  ScoreBundle bundle, back;
  std::string why;
  if (ParseScoreBundle(text, bundle, why)) {
    if (!ParseScoreBundle(ScoreBundleText(bundle), back, why) || back.Tables != bundle.Tables ||
        back.Recordings != bundle.Recordings)
      fuzz::Fail("a file of tables read in does not read back the same", why);
  }
  return 0;
}
