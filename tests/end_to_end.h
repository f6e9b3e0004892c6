// Runs the real executable headless in a scratch folder holding a fixture
// data folder, and reads back what it leaves: status, messages, the state
// dump and the screenshot.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "test_support.h"

namespace pomute {

struct ProcessResult {
  int status = -1;
  std::string out;
  std::string err;
};

struct EndToEnd : ::testing::Test {
  testing::ScratchDir dir;
  std::filesystem::path data = dir.Path() / "game";

  EndToEnd() { testing::MakeDataFolder(data); }

  // `shellFirst` runs in the same shell before the game (a ulimit, say).
  ProcessResult Pomute(const std::string& args, const std::string& shellFirst = "") {
    const auto out = dir.Path() / "stdout.txt";
    const auto err = dir.Path() / "stderr.txt";
    const std::string command = shellFirst + std::string("'") + POMUTE_EXECUTABLE + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    ProcessResult run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = testing::ReadFile(out);
    run.err = testing::ReadFile(err);
    return run;
  }

  std::string Headless(const std::string& args) {
    return "--headless --seed 7 --data '" + data.string() + "' " + args;
  }

  std::filesystem::path Script(const std::string& text) {
    const auto path = dir.Path() / "input.txt";
    testing::WriteFile(path, text);
    return path;
  }

  nlohmann::json Dump() {
    return nlohmann::json::parse(testing::ReadFile(dir.Path() / "state.json"));
  }
};

// A screenshot read back as pixels.
struct Picture {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Rgb;
  Pixel At(int x, int y) const {
    const unsigned char* p = Rgb.data() + 3 * (static_cast<size_t>(y) * Width + x);
    return pomute::Rgb(p[0], p[1], p[2]);
  }
};

inline Picture ReadPng(const std::filesystem::path& path) {
  Picture picture;
  int channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &picture.Width, &picture.Height, &channels, 3);
  if (pixels == nullptr) return picture;
  picture.Rgb.assign(pixels, pixels + 3 * picture.Width * picture.Height);
  stbi_image_free(pixels);
  return picture;
}

}  // namespace pomute
