// A small enemy file for the side-scroller's tests: the 89 records all gone
// (kind 0, far left of the world) except the ones a test places.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "modes/scroller_world.h"
#include "test_support.h"

namespace pomute::testing {

inline std::string EnemyFileText(const std::map<int, EnemyRecord>& placed) {
  std::string text;
  for (int i = 0; i < EnemyRecords; ++i) {
    const auto it = placed.find(i);
    const EnemyRecord r = it != placed.end() ? it->second : EnemyRecord{0, -5000, 480};
    char line[96];
    std::snprintf(line, sizeof line, "%d,%.17g,%.17g\r\n", r.Kind, r.X, r.Y);
    text += line;
  }
  return text;
}

inline void WriteEnemyFile(const std::filesystem::path& programDir,
                           const std::map<int, EnemyRecord>& placed) {
  WriteFile(programDir / EnemyFilePath, EnemyFileText(placed));
}

}  // namespace pomute::testing
