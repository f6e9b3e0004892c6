// A piece of sound as the synthesizer plays it: music or a cue, read from
// the music text in data/サウンド. Every time is in samples at 48 kHz, fixed
// when the text is read, so that playing needs no arithmetic on tempos.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pomute {

constexpr int SampleRate = 48000;
// The game's frames are 17 ms apart: one frame of sound.
constexpr int SamplesPerFrame = 816;

// The voice shapes of the chip: pulses of four duties, a stepped triangle,
// two kinds of noise and a two-footed organ pipe.
enum class Wave : uint8_t { Pulse12, Pulse25, Pulse50, Pulse75, Triangle, Noise, MetalNoise, Organ };

// One note (or a rest, when Volume is 0) of one channel.
struct Note {
  int64_t Start = 0;        // sample where it starts, from the tune's start
  int64_t GateEnd = 0;      // sample where its release begins
  uint32_t Step = 0;        // phase step per sample (2^32 is one period)
  Wave Shape = Wave::Pulse50;
  uint8_t Volume = 0;       // 0..15
  uint8_t Decay = 0;        // level lost per sample, in 1/65536 of full; 0 holds
  int8_t Sweep = 0;         // pitch change per 5 ms, in 1/1024 of the pitch
};

struct Channel {
  std::vector<Note> Notes;  // in order of Start
};

struct Tune {
  std::string Name;
  bool Loops = false;
  int64_t Length = 0;  // samples; a looping tune starts again here
  std::vector<Channel> Channels;
  int Line = 0;        // where it begins in its file
};

}  // namespace pomute
