// Writes the game's sound as a WAV file: 48 kHz, 16-bit, one channel,
// streamed as the frames come.
//
// A file is written as the recordings are: into a temporary file beside
// it, put in place by Finish, never through a link. Every FlushEverySamples
// the samples so far are written out and the header is brought up to date,
// so that what a crash leaves (kept by the next run as FILE.recovered-N.wav)
// plays as far as it goes. A write that fails (a full disk, a file-size
// limit) stops the sound there, said at once; the file keeps every whole
// sample written and is put in place all the same.
//
// A pipe or a device that is not a terminal (and the program's own
// /dev/stdout, /dev/stderr, /dev/fd/N) is written straight through, never
// seeking, with a header that says "unknown length", as WAV streams do
// (one that can seek, a file behind the standard output, gets the true
// length at every flush).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "shell/atomic_file.h"

namespace pomute {

class WavWriter {
 public:
  // Two seconds of sound at a time.
  static constexpr int FlushEverySamples = 96000;

  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter();

  // Makes the file (or opens the stream) and writes the header. On failure
  // returns false and sets error (one line).
  bool Open(const std::filesystem::path& path, std::string& error);
  void Append(const int16_t* samples, int count);
  // Writes out the rest, brings the header up to date and puts the file in
  // place; false (with error) when any write failed.
  bool Finish(std::string& error);

  // The size fields of a stream's header: "unknown length".
  static constexpr uint32_t UnknownLength = 0xFFFFFFFFu;

 private:
  void Flush();
  bool WriteStream(const std::string& bytes, std::string& error);
  void CutShort(const std::string& why);

  std::filesystem::path path_;
  ReplacementFile file_;      // a file put in place at the end...
  int stream_ = -1;           // ...or a pipe or device written as it comes
  bool seekable_ = false;     // a stream that can take its true header
  int64_t streamStart_ = 0;   // where the header stands in it
  std::string pending_;       // samples not written out yet
  uint64_t samples_ = 0;      // samples written out
  bool open_ = false;
  std::string error_;         // the first failed write
};

}  // namespace pomute
