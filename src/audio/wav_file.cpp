/*
 * Streams 16-bit samples to disk behind a 44-byte header whose sizes are known only at the end.
 * Open writes the header for zero samples, Append adds data and counts it, and Finish goes back to
 * write the header again with the real count. A failed write is remembered in failed_ and reported
 * by Finish.
 */
#include "audio/wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "audio/tune.h"

namespace pomute {
namespace {

// Low byte first, as WAV requires, whatever the host's byte order.
void Put16(unsigned char* at, uint32_t v) {
  at[0] = static_cast<unsigned char>(v);
  at[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* at, uint32_t v) {
  Put16(at, v & 0xFFFFu);
  Put16(at + 2, v >> 16);
}

std::array<unsigned char, 44> Header(uint64_t samples) {
  std::array<unsigned char, 44> h{};
  // Two bytes a sample, capped so that adding 36 still fits in 32 bits; 48000 samples give 96000
  // here and 96036 in the RIFF size.
  const auto dataBytes = static_cast<uint32_t>(std::min<uint64_t>(samples * 2, 0xFFFFFFFFu - 36));
  std::memcpy(h.data(), "RIFF", 4);
  Put32(h.data() + 4, 36 + dataBytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  Put32(h.data() + 16, 16);
  Put16(h.data() + 20, 1);  // PCM
  Put16(h.data() + 22, 1);  // one channel
  Put32(h.data() + 24, SampleRate);
  Put32(h.data() + 28, SampleRate * 2);
  Put16(h.data() + 32, 2);
  Put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  Put32(h.data() + 40, dataBytes);
  return h;
}

}  // namespace

WavWriter::~WavWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool WavWriter::Open(const std::filesystem::path& path, std::string& error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  const auto header = Header(0);
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return true;
}

void WavWriter::Append(const int16_t* samples, int count) {
  if (file_ == nullptr || count <= 0) return;
  std::array<unsigned char, 2 * 1024> bytes;
  while (count > 0) {
    const int n = std::min(count, 1024);
    for (int i = 0; i < n; ++i) Put16(bytes.data() + 2 * i, static_cast<uint16_t>(samples[i]));
    // After one failure nothing more is written.
    failed_ = failed_ || std::fwrite(bytes.data(), 2, static_cast<size_t>(n), file_) != static_cast<size_t>(n);
    samples_ += static_cast<uint64_t>(n);
    samples += n;
    count -= n;
  }
}

bool WavWriter::Finish(std::string& error) {
  if (file_ == nullptr) return false;
  const auto header = Header(samples_);
  failed_ = failed_ || std::fseek(file_, 0, SEEK_SET) != 0 ||
            std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  // The close comes first in the expression so that it happens even after a failure; it can itself
  // fail while flushing buffered data.
  failed_ = std::fclose(file_) != 0 || failed_;
  file_ = nullptr;
  if (failed_) error = path_.string() + ": the sound could not be written in full";
  return !failed_;
}

}  // namespace pomute
