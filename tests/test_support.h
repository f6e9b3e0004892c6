// Small fixtures the tests share: a scratch folder, a BMP writer, a data
// folder with plain sheets and boards, and a platform whose clock, keys and
// joystick the test sets by hand.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gfx/sheets.h"
#include "gfx/surface.h"
#include "shell/platform.h"
#include "platform/stb_bitmap.h"

namespace pomute::testing {

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pomute-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a 24-bit uncompressed BMP, bottom-up as the format stores it.
inline void WriteBmp(const std::filesystem::path& path, const Surface& s) {
  const int w = s.Width();
  const int h = s.Height();
  const int stride = (w * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(stride * h);
  std::string b;
  auto u16 = [&](uint32_t v) { b.push_back(char(v & 255)); b.push_back(char((v >> 8) & 255)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  b += "BM";
  u32(54 + dataSize); u32(0); u32(54);
  u32(40); u32(static_cast<uint32_t>(w)); u32(static_cast<uint32_t>(h)); u16(1); u16(24);
  u32(0); u32(dataSize); u32(2835); u32(2835); u32(0); u32(0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const Pixel p = s.At(x, y);
      b.push_back(char(p & 255));
      b.push_back(char((p >> 8) & 255));
      b.push_back(char((p >> 16) & 255));
    }
    for (int pad = w * 3; pad < stride; ++pad) b.push_back(0);
  }
  WriteFile(path, b);
}

// The text of a stage file of `boards` boards, one row of eight per line,
// each cell holding kindOf(board, row, col).
template <typename KindOf>
std::string StageFileText(int boards, KindOf kindOf) {
  std::string text;
  for (int b = 0; b < boards; ++b) {
    for (int r = 0; r < 32; ++r) {
      for (int c = 0; c < 8; ++c) {
        text += std::to_string(kindOf(b, r, c));
        text += (c == 7) ? "\r\n" : ",";
      }
    }
    text += "\r\n";
  }
  return text;
}

inline std::string PlainStageFile(int boards) {
  return StageFileText(boards, [](int b, int r, int c) { return r == 2 ? 2 : (b + r + c) % 3 == 0; });
}

// Colours of the fixture data folder's sheets, so tests can tell them apart.
constexpr Pixel FixtureTitleColour = Rgb(10, 20, 30);
constexpr Pixel FixtureCursorColour = Rgb(250, 200, 0);

// A complete program folder with sheets of exactly the smallest sizes and
// three stage files. The title is one flat colour; the character sheet's
// bat at (32, 32) is a solid square, opaque in its mask.
inline void MakeDataFolder(const std::filesystem::path& dir) {
  SpriteSheets shapes;
  for (const Language words : {Language::Japanese, Language::English}) {
    for (auto& [file, surface] : SheetLoadOrder(shapes, words)) {
      const std::string name = file.RelativePath;
      const bool mask = name.find("_mask") != std::string::npos;
      Surface s(file.MinWidth, file.MinHeight, mask ? White : Black);
      if (name.find("タイトル") != std::string::npos) s.Fill(FixtureTitleColour);
      if (name.find("選手") != std::string::npos) {
        for (int y = 32; y < 64; ++y)
          for (int x = 32; x < 64; ++x) s.Set(x, y, mask ? Black : FixtureCursorColour);
      }
      WriteBmp(dir / file.RelativePath, s);
    }
  }
  WriteFile(dir / "データ/ブロックデータ.txt", PlainStageFile(22));
  WriteFile(dir / "データ/エキストラブロックデータ.txt", PlainStageFile(9));
  WriteFile(dir / "データ/ハイブリッドブロックデータ.txt", PlainStageFile(22));
  // The overlay's font is the game's own: the tests read its glyphs.
  std::filesystem::copy_file(std::filesystem::path(POMUTE_DATA_DIR) / "データ/フォント.txt", dir / "データ/フォント.txt",
                             std::filesystem::copy_options::overwrite_existing);
}

// A platform whose every answer the test sets.
class FakePlatform : public Platform {
 public:
  int32_t ClockValue = 0;
  std::map<int, bool> Keys;
  JoystickReading Joy{167, 0, 0, 0};
  int JoystickQueries = 0;
  int KeyQueries = 0;
  int Presents = 0;

  bool BeginFrame() override { return true; }
  int32_t Clock() override { return ClockValue; }
  double PreciseClock() override { return ClockValue; }
  void Sleep(int32_t microseconds) override {
    ClockValue = static_cast<int32_t>(static_cast<uint32_t>(ClockValue) +
                                      static_cast<uint32_t>(std::max(1, microseconds / 1000)));
  }
  int16_t KeyState(int vk) override {
    ++KeyQueries;
    return Keys[vk] ? INT16_MIN : 0;
  }
  JoystickReading QueryJoystick(int) override {
    ++JoystickQueries;
    return Joy;
  }
  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override {
    return LoadBmpWithStb(path, out, error);
  }
  void Present(const Screen&) override { ++Presents; }

  void Hold(std::initializer_list<int> keys) {
    Keys.clear();
    for (int k : keys) Keys[k] = true;
  }
};

}  // namespace pomute::testing
