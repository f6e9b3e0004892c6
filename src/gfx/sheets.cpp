/*
 * Loads the game's bitmaps through one table that pairs each file and its least size with the
 * surface it fills. LoadAllSheets walks the table and hands each entry to LoadSheet, which checks
 * the path, the decoding and the size in turn, and reports the first failure in error.
 */
#include "gfx/sheets.h"

#include "shell/data_file.h"

namespace pomute {

// The pointers lead into s, so the table is valid only while s stays where it is.
std::array<std::pair<SheetFile, Surface*>, 11> SheetLoadOrder(SpriteSheets& s, Language words) {
  const bool english = words == Language::English;
  return {{
      {{"ビットマップ/選手.bmp", 992, 64}, &s.Piccharbmp[0]},
      {{"ビットマップ/選手_mask.bmp", 992, 64}, &s.Piccharbmp[1]},
      {{"ビットマップ/ボール.bmp", 64, 16}, &s.Picballbmp[0]},
      {{"ビットマップ/ボール_mask.bmp", 64, 16}, &s.Picballbmp[1]},
      {{"ビットマップ/背景.bmp", 512, 512}, &s.Picbackbmp},
      {{english ? "ビットマップ/英語/ブロック.bmp" : "ビットマップ/ブロック.bmp", 1344, 32}, &s.Picblockbmp[0]},
      {{english ? "ビットマップ/英語/ブロック_mask.bmp" : "ビットマップ/ブロック_mask.bmp", 1344, 32},
       &s.Picblockbmp[1]},
      {{english ? "ビットマップ/英語/タイトル.bmp" : "ビットマップ/タイトル.bmp", 768, 512}, &s.Pictitlebmp},
      {{english ? "ビットマップ/英語/数字等.bmp" : "ビットマップ/数字等.bmp", 2672, 32}, &s.Picvaluebmp[0]},
      {{english ? "ビットマップ/英語/数字等_mask.bmp" : "ビットマップ/数字等_mask.bmp", 2672, 32},
       &s.Picvaluebmp[1]},
      {{"ビットマップ/スクロール背景.bmp", 768, 512}, &s.Picscrollbmp},
  }};
}

bool LoadSheet(Platform& machine, const std::filesystem::path& programDir, const SheetFile& file,
               Surface& surface, std::string& error) {
  const std::filesystem::path path = programDir / file.RelativePath;
  if (const PathKind kind = KindOfPath(path); kind != PathKind::File) {
    error = path.string() + ": " + (kind == PathKind::Missing ? "bitmap not found" : DescribeNonFile(kind));
    return false;
  }
  // Read into a local first, so a failure leaves the caller's surface as it was.
  Surface loaded;
  std::string why;
  if (!machine.LoadBitmap(path, loaded, why)) {
    error = path.string() + ": cannot read the bitmap: " + why;
    return false;
  }
  // Larger bitmaps pass; a title of 700 x 512 fails on its width alone, as 700 is below 768.
  if (loaded.Width() < file.MinWidth || loaded.Height() < file.MinHeight) {
    error = path.string() + ": the bitmap is " + std::to_string(loaded.Width()) + " x " +
            std::to_string(loaded.Height()) + " pixels but must be at least " +
            std::to_string(file.MinWidth) + " x " + std::to_string(file.MinHeight);
    return false;
  }
  surface = std::move(loaded);
  return true;
}

bool LoadAllSheets(Platform& machine, const std::filesystem::path& programDir,
                   SpriteSheets& sheets, std::string& error, Language words) {
  for (const auto& [file, surface] : SheetLoadOrder(sheets, words)) {
    // Sheets loaded before the failing one stay replaced; nothing is rolled back.
    if (!LoadSheet(machine, programDir, file, *surface, error)) return false;
  }
  return true;
}

}  // namespace pomute
