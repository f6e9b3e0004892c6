// Writes the game's sound as a WAV file: 48 kHz, 16-bit, one channel,
// streamed to the file as the frames come and completed on Finish.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace pomute {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Creates (or truncates) the file. On failure returns false and sets error.
  bool Open(const std::filesystem::path& path, std::string& error);
  void Append(const int16_t* samples, int count);
  // Writes the header's sizes and closes the file; false (with error) when
  // any write failed.
  bool Finish(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  uint64_t samples_ = 0;
  bool failed_ = false;
};

}  // namespace pomute
