#include "platform/web/web_sound.h"

#include <emscripten.h>

#include <array>

namespace pomute {
namespace {

// Sets up the page's audio, started by the first key, click or touch:
// an AudioContext at 48 kHz and the worklet that plays the posted blocks.
// Module.pomuteAudio holds the page's side: its state, the samples posted,
// and what the worklet reports back (samples rendered, samples that came
// from the game, the loudest), for the page's tests and curious players.
EM_JS(void, SetUpPageAudio, (), {
  const audio = {state: 'waiting', posted: 0, rendered: 0, played: 0, peak: 0, recentPeak: 0, node: null,
                 context: null, queue: null};
  Module.pomuteAudio = audio;
  // The player of the posted blocks, in the audio thread. It keeps a small
  // lead before it starts and drops the oldest samples when it falls far
  // behind; on its own it plays silence.
  const worklet = `
    class PomuteSound extends AudioWorkletProcessor {
      constructor() {
        super();
        this.ring = new Float32Array(32768);
        this.read = 0; this.write = 0; this.playing = false;
        this.rendered = 0; this.played = 0; this.peak = 0; this.recentPeak = 0; this.calls = 0;
        this.port.onmessage = (event) => {
          if (event.data === 'drop') { this.read = this.write; this.playing = false; return; }
          const block = event.data;
          if (this.write - this.read > 3 * 816) this.read = this.write - 816;
          for (let i = 0; i < block.length; i++) this.ring[(this.write++) & 32767] = block[i];
        };
      }
      process(inputs, outputs) {
        const out = outputs[0][0];
        if (!this.playing && this.write - this.read >= 816) this.playing = true;
        for (let i = 0; i < out.length; i++) {
          let v = 0;
          if (this.playing && this.read < this.write) {
            v = this.ring[(this.read++) & 32767];
            this.played++;
            this.recentPeak = Math.max(this.recentPeak, Math.abs(v));
          } else {
            this.playing = false;
          }
          out[i] = v;
        }
        this.rendered += out.length;
        if (++this.calls % 20 === 0) {
          // About every 53 ms: the loudest sample ever, and since the last report.
          this.peak = Math.max(this.peak, this.recentPeak);
          this.port.postMessage({rendered: this.rendered, played: this.played, peak: this.peak,
                                 recentPeak: this.recentPeak});
          this.recentPeak = 0;
        }
        return true;
      }
    }
    registerProcessor('pomute-sound', PomuteSound);`;

  // Where worklets are missing: a ScriptProcessor pulling from a queue here.
  function scriptProcessor(context) {
    const queue = [];
    let offset = 0;
    const node = context.createScriptProcessor(1024, 0, 1);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      let recent = 0;
      for (let i = 0; i < out.length; i++) {
        let v = 0;
        if (queue.length > 0) {
          v = queue[0][offset++];
          if (offset >= queue[0].length) { queue.shift(); offset = 0; }
          audio.played++;
          recent = Math.max(recent, Math.abs(v));
        }
        out[i] = v;
      }
      audio.rendered += out.length;
      audio.recentPeak = recent;
      audio.peak = Math.max(audio.peak, recent);
    };
    audio.queue = queue;
    return node;
  }

  async function start() {
    if (audio.context) {
      if (audio.context.state === 'suspended') audio.context.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) { audio.state = 'unavailable'; return; }
    const context = new Context({sampleRate: 48000});
    audio.context = context;
    context.onstatechange = () => { audio.state = context.state; };
    context.resume();
    try {
      if (!context.audioWorklet || typeof AudioWorkletNode === 'undefined') throw new Error('no worklets');
      const url = URL.createObjectURL(new Blob([worklet], {type: 'application/javascript'}));
      await context.audioWorklet.addModule(url);
      URL.revokeObjectURL(url);
      const node = new AudioWorkletNode(context, 'pomute-sound', {numberOfInputs: 0, outputChannelCount: [1]});
      node.port.onmessage = (event) => Object.assign(audio, event.data);
      audio.node = node;
      node.connect(context.destination);
    } catch (e) {
      const node = scriptProcessor(context);
      node.connect(context.destination);
      audio.node = node;
    }
    audio.state = context.state;
  }
  for (const type of ['keydown', 'mousedown', 'pointerdown', 'touchstart']) {
    window.addEventListener(type, start, {capture: true});
  }
});

// Posts one block of 16-bit samples to the page's audio, once it plays.
EM_JS(void, PostSoundBlock, (const int16_t* samples, int count), {
  const audio = Module.pomuteAudio;
  if (!audio || !audio.node || !audio.context || audio.context.state !== 'running') return;
  const block = new Float32Array(count);
  const from = samples >> 1;
  for (let i = 0; i < count; i++) block[i] = HEAP16[from + i] / 32768;
  audio.posted += count;
  if (audio.queue) {
    if (audio.queue.length > 3) audio.queue.splice(0, audio.queue.length - 1);  // fallen far behind
    audio.queue.push(block);
  } else {
    audio.node.port.postMessage(block, [block.buffer]);
  }
});

// Forgets the samples not yet played.
EM_JS(void, DropSoundQueue, (), {
  const audio = Module.pomuteAudio;
  if (!audio || !audio.node) return;
  if (audio.queue) audio.queue.length = 0;
  else audio.node.port.postMessage('drop');
});

// What a pause plays while no frame runs: its cue and a little after.
constexpr int PauseSamples = 20 * SamplesPerFrame;

}  // namespace

void WebSound::Start(const std::filesystem::path& programDir, std::string& warning) {
  if (!sound_.Load(programDir, warning)) warning += "; the game plays without sound";
  SetUpPageAudio();
}

void WebSound::AfterFrame(const Game& game) {
  std::array<int16_t, SamplesPerFrame> block{};
  sound_.Frame(game.Events, game.State.GameMode, block.data());
  PostSoundBlock(block.data(), SamplesPerFrame);
}

void WebSound::Paused() {
  sound_.Pause();
  static std::array<int16_t, PauseSamples> held{};
  sound_.RenderHeld(held.data(), PauseSamples);
  PostSoundBlock(held.data(), PauseSamples);  // one block, which the queue keeps whole
}

void WebSound::Resumed() {
  DropSoundQueue();
  sound_.Resume();
}

}  // namespace pomute
