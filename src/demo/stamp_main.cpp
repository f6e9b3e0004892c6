// pomute-demo-stamp: makes a fresh recording a demo. Replays each file
// headless from the data folder, as the game plays its demos, and writes
// into its leading comment the seed, the frame count, the digest of the
// final state and the checks on the way, replacing any stamp it had.
//   pomute-demo-stamp --data DIR [--seed S] [--check-every N] FILE...
// A recording without "# demo seed" needs --seed.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_replay.h"
#include "shell/atomic_file.h"

using namespace pomute;

namespace {

constexpr char kUsage[] = "usage: pomute-demo-stamp --data DIR [--seed S] [--check-every N] FILE...\n";

template <typename T>
bool Number(const std::string& text, T& value) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  std::optional<uint32_t> seed;
  int every = 30;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--data" && hasValue) {
      data = argv[++i];
    } else if (a == "--seed" && hasValue) {
      uint32_t s = 0;
      if (!Number(argv[++i], s)) {
        std::fprintf(stderr, "pomute-demo-stamp: --seed takes a whole number\n%s", kUsage);
        return 2;
      }
      seed = s;
    } else if (a == "--check-every" && hasValue) {
      if (!Number(argv[++i], every) || every < 1) {
        std::fprintf(stderr, "pomute-demo-stamp: --check-every takes a whole number of frames\n%s", kUsage);
        return 2;
      }
    } else if (!a.empty() && a[0] != '-') {
      files.push_back(a);
    } else {
      std::fprintf(stderr, "pomute-demo-stamp: unknown option '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (data.empty() || files.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  int status = 0;
  for (const auto& file : files) {
    Demo demo;
    DemoStamp stamp;
    std::string error;
    if (!LoadDemo(file, demo, error, seed) || !ReplayDemo(data, demo, every, stamp, error) ||
        !ReplaceFileAtomically(file, DemoText(demo, stamp), error)) {
      std::fprintf(stderr, "pomute-demo-stamp: %s\n", error.c_str());
      status = 1;
      continue;
    }
    std::printf("%s: seed %u, %lld frames\n", file.c_str(), demo.Seed, static_cast<long long>(stamp.Frames));
  }
  return status;
}
