#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <wasm_simd128.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <cstring>
#include <vector>

#include "gfx/compose.h"
#include "platform/stb_bitmap.h"
#include "settings/browser_key_codes.h"

namespace pomute {
namespace {

// Bands of changed rows put on the canvas one by one, at most; more go as
// the one stretch from the first to the last.
constexpr size_t kMostPuts = 4;

// What a joystick query answers when no gamepad is there to ask.
constexpr uint32_t kNoJoystick = 167;

// Puts rows first .. end - 1 of the width x height RGBA picture at `rgba`
// on the canvas. The bytes are seen in place in the module's memory, through
// one ImageData kept for as long as that memory stays where it is, and
// copied once, by putImageData, for just those rows.
EM_JS(void, PutRowsOnCanvas, (const unsigned char* rgba, int width, int height, int first, int end), {
  const canvas = document.getElementById('screen');
  if (!canvas) return;
  let kept = canvas.pomutePicture;
  if (!kept || kept.buffer !== HEAPU8.buffer || kept.at !== rgba) {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    kept = canvas.pomutePicture = {buffer: HEAPU8.buffer, at: rgba, image: new ImageData(bytes, width, height),
                                   context: canvas.getContext('2d', {alpha: false})};
  }
  kept.context.putImageData(kept.image, 0, 0, 0, first, width, end - first);
});

EM_JS(int, PageHasFocus, (), { return document.hasFocus() ? 1 : 0; });

// Tells the page's touch controls which key each of them is to press: the
// first key bound to its game key, by the browser's key code ("" for a
// game key with none).
EM_JS(void, TellTouchKeys, (const char* json), {
  if (typeof window.pomuteTouchKeys === 'function') window.pomuteTouchKeys(JSON.parse(UTF8ToString(json)));
});

// Follows the pointer over the canvas: a mouse, or a finger on it (the
// first one down), in the picture's pixels, with the mouse's buttons held
// and those pressed, or the wheel turned, over the playfield (the
// picture's left 512 pixels) since the game last looked. While the
// pointer steers, the right button opens no menu there and the wheel
// scrolls nothing; while it does not, nothing is counted.
EM_JS(void, WatchPagePointer, (), {
  const canvas = document.getElementById('screen');
  if (!canvas) return;
  const p = Module.pomutePointer = {on: false, over: false, x: 0, y: 0, held: [false, false, false],
                                    presses: [0, 0, 0]};
  const finger = {id: null};
  function place(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * 768 / box.width);
    const y = Math.floor((event.clientY - box.top) * 512 / box.height);
    p.over = box.width > 0 && box.height > 0 && x >= 0 && x < 768 && y >= 0 && y < 512;
    p.x = x;
    p.y = y;
  }
  const onPlayfield = () => p.over && p.x < 512;
  // The page's buttons 0 left, 1 middle, 2 right; the game's left, right, middle.
  const BUTTONS = [0, 2, 1];
  canvas.addEventListener('pointermove', event => {
    if (event.pointerType !== 'mouse' && event.pointerId !== finger.id) return;
    place(event);
    if (event.pointerType === 'mouse') for (let b = 0; b < 3; ++b) p.held[BUTTONS[b]] = (event.buttons & [1, 4, 2][b]) !== 0;
  });
  canvas.addEventListener('pointerdown', event => {
    if (event.pointerType !== 'mouse') {
      if (finger.id !== null) return;
      finger.id = event.pointerId;
      place(event);
      return;
    }
    place(event);
    const b = BUTTONS[event.button];
    if (b === undefined) return;
    p.held[b] = true;
    if (p.on && onPlayfield()) p.presses[b]++;
  });
  function up(event) {
    if (event.pointerType !== 'mouse') {
      if (event.pointerId !== finger.id) return;
      finger.id = null;
      p.over = false;
      return;
    }
    const b = BUTTONS[event.button];
    if (b !== undefined) p.held[b] = false;
  }
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  canvas.addEventListener('pointerleave', event => {
    if (event.pointerType === 'mouse') p.over = false;
  });
  canvas.addEventListener('contextmenu', event => { if (p.on) event.preventDefault(); });
  // One turn of the wheel, however many steps (a touchpad sends a stream
  // of them): the first after a rest of 300 ms.
  let lastWheel = -Infinity;
  canvas.addEventListener('wheel', event => {
    place(event);
    if (!p.on || !onPlayfield() || event.deltaY === 0) return;
    event.preventDefault();
    if (event.timeStamp - lastWheel >= 300) p.presses[2]++;
    lastWheel = event.timeStamp;
  }, {passive: false});
  window.addEventListener('blur', () => { p.held = [false, false, false]; });
});

EM_JS(void, SetPagePointerOn, (int on), {
  if (Module.pomutePointer) Module.pomutePointer.on = on !== 0;
});

// The pointer now: over the picture, x, y and the three buttons held.
EM_JS(void, ReadPagePointer, (int* out), {
  const p = Module.pomutePointer;
  const values = p ? [p.over ? 1 : 0, p.x, p.y, p.held[0] ? 1 : 0, p.held[1] ? 1 : 0, p.held[2] ? 1 : 0]
                   : [0, 0, 0, 0, 0, 0];
  for (let i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = values[i];
});

// The pointer's presses since the last call, one count a button.
EM_JS(void, TakePagePointerPresses, (int* out), {
  const p = Module.pomutePointer;
  for (let i = 0; i < 3; ++i) {
    HEAP32[(out >> 2) + i] = p ? p.presses[i] : 0;
    if (p) p.presses[i] = 0;
  }
});

// Our 0x00RRGGBB words to the canvas's bytes R, G, B, A (as little-endian
// words, 0xAABBGGRR): four pixels at a time, one byte shuffle each.
void ToCanvasBytes(const Pixel* from, uint32_t* to, size_t count) {
  const v128_t opaque = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const v128_t words = wasm_v128_load(from + i);
    const v128_t bytes = wasm_i8x16_shuffle(words, words, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    wasm_v128_store(to + i, wasm_v128_or(bytes, opaque));
  }
  for (; i < count; ++i) {
    const uint32_t p = from[i];
    to[i] = 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  }
}

// A browser axis runs -1..1; the game's 0..65535.
uint32_t AxisToRange(double value) {
  if (!(value >= -1.0)) value = -1.0;  // also NaN
  if (value > 1.0) value = 1.0;
  return static_cast<uint32_t>(std::lround((value + 1.0) * 32767.5));
}

class BrowserPlatform final : public WebPlatform {
 public:
  // Keys are taken by the physical key they sit on, so that Z and X are the
  // same keys on every keyboard layout.
  BrowserPlatform(const KeyBindings& keys, bool pointer) : pointer_(pointer) {
    Bind(keys);
    WatchPagePointer();
    SetPagePointerOn(pointer_ ? 1 : 0);
    focused_ = PageHasFocus() != 0;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, &BrowserPlatform::OnKey);
    emscripten_set_keyup_callback(window, this, true, &BrowserPlatform::OnKey);
    // Not captured: only the window's own focus counts, not that of the
    // page's button.
    emscripten_set_focus_callback(window, this, false, &BrowserPlatform::OnFocus);
    emscripten_set_blur_callback(window, this, false, &BrowserPlatform::OnFocus);
  }

  void UseBindings(const KeyBindings& keys, const PadBindings& pad) override {
    Bind(keys);
    std::memset(held_, 0, sizeof held_);
    // The pad's buttons by their places in the standard layout; a button
    // the layout has no place for leaves its default.
    static constexpr int defaults[PadKeyCount] = {0, 1, 9};
    for (int k = 0; k < PadKeyCount; ++k) {
      const int index = StandardPadButtonIndex(pad.Buttons[static_cast<size_t>(k)]);
      padButtons_[static_cast<size_t>(k)] = index >= 0 ? index : defaults[k];
    }
  }

  bool BeginFrame() override {
    // The Gamepad API hands out a fresh snapshot only when asked.
    gamepadsReady_ = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
    // The run takes the frame's events next: the Start button is read
    // from the same snapshot.
    WatchStartButton();
    startWatched_ = true;
    return true;
  }

  int32_t Clock() override {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())));
  }

  double PreciseClock() override { return emscripten_get_now(); }

  // The page cannot wait without freezing; the frame loop asks for frames
  // from the page's timers instead (RunFrameIfDue), so nothing sleeps.
  void Sleep(int32_t) override {}

  int16_t KeyState(int virtualKey) override {
    GameKey key;
    if (!focused_ || !GameKeyOfVirtualKey(virtualKey, key)) return 0;
    return held_[static_cast<size_t>(key)] != 0 ? INT16_MIN : 0;
  }

  JoystickReading QueryJoystick(int id) override {
    JoystickReading reading;
    reading.Result = kNoJoystick;
    if (id != 0 || !gamepadsReady_) return reading;
    EmscriptenGamepadEvent pad;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
      if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
      reading.Result = 0;
      if (!focused_) {
        // Like the keys, the pad counts only while the page has the focus.
        reading.X = reading.Y = 32768;
        reading.Buttons = 0;
        return reading;
      }
      reading.X = pad.numAxes > 0 ? AxisToRange(pad.axis[0]) : 32768;
      reading.Y = pad.numAxes > 1 ? AxisToRange(pad.axis[1]) : 32768;
      auto pressed = [&](int b) { return b < pad.numButtons && pad.digitalButton[b]; };
      if (std::strcmp(pad.mapping, "standard") == 0) {
        // The bound buttons (by default the south and east face buttons)
        // are buttons 1 and 2; the d-pad (12 up, 13 down, 14 left, 15
        // right) steers over the stick.
        const bool up = pressed(12), down = pressed(13), left = pressed(14), right = pressed(15);
        if (left != right) reading.X = left ? 0 : 65535;
        if (up != down) reading.Y = up ? 0 : 65535;
        reading.Buttons = (pressed(padButtons_[0]) ? 1u : 0u) | (pressed(padButtons_[1]) ? 2u : 0u);
      } else {
        reading.Buttons = 0;
        for (int b = 0; b < 32; ++b) {
          if (pressed(b)) reading.Buttons |= 1u << b;
        }
      }
      return reading;
    }
    return reading;
  }

  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override {
    return LoadBmpWithStb(path, out, error);
  }

  void Present(const Screen& screen) override {
    const double start = emscripten_get_now();
    // The canvas keeps its picture: only the rows that changed since the
    // last frame are composed, turned into the canvas's bytes and put there.
    const auto& bands = rows_.Compose(screen, shown_.data(), Screen::Width, 1, RowComposer::Rows::All);
    for (const RowComposer::Band& band : bands) {
      const size_t from = static_cast<size_t>(band.First) * Screen::Width;
      ToCanvasBytes(shown_.data() + from, rgba_.data() + from, static_cast<size_t>(band.End - band.First) * Screen::Width);
    }
    // Far apart bands go one by one; many go as one stretch.
    const auto* bytes = reinterpret_cast<const unsigned char*>(rgba_.data());
    if (bands.size() > kMostPuts) {
      PutRowsOnCanvas(bytes, Screen::Width, Screen::Height, bands.front().First, bands.back().End);
    } else {
      for (const RowComposer::Band& band : bands)
        PutRowsOnCanvas(bytes, Screen::Width, Screen::Height, band.First, band.End);
    }
    lastUploadMs_ = emscripten_get_now() - start;
  }

  double LastUploadMs() const override { return lastUploadMs_; }

  HostEvents TakeEvents() override {
    if (!startWatched_) {
      gamepadsReady_ = emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS;
      WatchStartButton();
    }
    startWatched_ = false;
    if (pointer_) {
      int presses[PointerButtonCount] = {};
      TakePagePointerPresses(presses);
      for (int b = 0; b < PointerButtonCount; ++b) {
        for (int i = 0; i < presses[b]; ++i) events_.PressPointer(static_cast<PointerButton>(b));
      }
    }
    const HostEvents events = events_;
    events_ = HostEvents{};
    return events;
  }

  bool Focused() const override { return focused_; }

  void UsePointer(bool on) override {
    pointer_ = on;
    SetPagePointerOn(on ? 1 : 0);
  }

  PointerState Pointer() const override {
    PointerState state;
    if (!pointer_) return state;
    int values[6] = {};
    ReadPagePointer(values);
    state.Over = values[0] != 0;
    state.X = values[1];
    state.Y = values[2];
    for (int b = 0; b < PointerButtonCount; ++b) state.Held[static_cast<size_t>(b)] = values[3 + b] != 0;
    return state;
  }

 private:
  // The game key of a browser key code, or -1.
  int GameKeyOf(const char* code) const {
    for (size_t k = 0; k < codes_.size(); ++k) {
      for (const std::string& c : codes_[k]) {
        if (c == code) return static_cast<int>(k);
      }
    }
    return -1;
  }

  void Bind(const KeyBindings& keys) {
    for (int k = 0; k < GameKeyCount; ++k) {
      codes_[static_cast<size_t>(k)].clear();
      for (const std::string& name : keys.Keys[static_cast<size_t>(k)]) {
        const std::string code = BrowserKeyCode(name);
        if (!code.empty()) codes_[static_cast<size_t>(k)].push_back(code);
      }
    }
    TellTouchControls();
  }

  // The touch controls press the keys bound now, not the default ones.
  void TellTouchControls() const {
    static constexpr struct {
      const char* Control;
      GameKey Key;
    } controls[] = {{"left", GameKey::Left},       {"right", GameKey::Right},   {"up", GameKey::Up},
                    {"down", GameKey::Down},       {"bunt", GameKey::Button1}, {"swing", GameKey::Button2},
                    {"pause", GameKey::Pause},     {"menu", GameKey::Menu},     {"help", GameKey::Help}};
    std::string json = "{";
    for (const auto& c : controls) {
      const auto& codes = codes_[static_cast<size_t>(c.Key)];
      // The codes are the browser's own names, letters and digits only.
      json += std::string(json.size() > 1 ? "," : "") + "\"" + c.Control + "\":\"" +
              (codes.empty() ? "" : codes.front()) + "\"";
    }
    TellTouchKeys((json + "}").c_str());
  }

  // The pause button (Start, 9 in the standard layout, unless bound to
  // another) of the first gamepad asks for a pause as it goes down; read
  // from the latest snapshot.
  void WatchStartButton() {
    bool start = false;
    EmscriptenGamepadEvent pad;
    if (gamepadsReady_) {
      const int count = emscripten_get_num_gamepads();
      for (int i = 0; i < count; ++i) {
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
        const int pause = padButtons_[2];
        start = std::strcmp(pad.mapping, "standard") == 0 && pad.numButtons > pause && pad.digitalButton[pause];
        break;
      }
    }
    if (start && !startHeld_ && focused_) events_.PadStart = true;
    startHeld_ = start;
  }

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto* platform = static_cast<BrowserPlatform*>(self);
    const int k = platform->GameKeyOf(event->code);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Every key, by SDL's name, for the options screen to bind.
    if (down && !event->repeat) {
      std::string name = SdlKeyName(event->code);
      if (!name.empty()) platform->events_.KeysDown.push_back(std::move(name));
      // Typing, for a name asked for.
      HostEvents& e = platform->events_;
      if (std::strlen(event->key) == 1 && event->key[0] >= 0x20 && event->key[0] <= 0x7E && e.Typed.size() < 64)
        e.Typed += event->key;
      if (std::strcmp(event->key, "Backspace") == 0) ++e.Erased;
      if (std::strcmp(event->key, "Enter") == 0) e.Entered = true;
    }
    if (k < 0) return EM_FALSE;  // not ours: the page keeps it (F11, Tab...)
    if (down && !event->repeat) platform->events_.Press(static_cast<GameKey>(k));
    if (k == static_cast<int>(GameKey::Pause) || k == static_cast<int>(GameKey::Mute)) return EM_TRUE;
    // A game key: how many of its keys are held, so that letting go of one
    // of two keeps it held.
    int& held = platform->held_[k];
    if (down && !event->repeat) {
      ++held;
    } else if (!down && held > 0) {
      --held;
    }
    // A key event means the page has the keyboard, whatever it said before.
    platform->focused_ = true;
    // Taken: the arrows do not scroll the page.
    return EM_TRUE;
  }

  static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* self) {
    auto* platform = static_cast<BrowserPlatform*>(self);
    platform->focused_ = type == EMSCRIPTEN_EVENT_FOCUS;
    // Keys let go while the page was away never send their key-up here.
    if (!platform->focused_) {
      std::memset(platform->held_, 0, sizeof platform->held_);
      // Nor are the game's presses of then taps of the next frame; a
      // pause or mute asked for stands.
      for (int k = 0; k < GameKeyCount; ++k) {
        if (k != static_cast<int>(GameKey::Pause) && k != static_cast<int>(GameKey::Mute))
          platform->events_.Presses[static_cast<size_t>(k)] = 0;
      }
      platform->events_.FocusLost = true;
    }
    return EM_FALSE;
  }

  bool pointer_ = false;  // the pointer is followed
  bool focused_ = false;
  bool gamepadsReady_ = false;
  // The standard layout's places of the pad's two buttons and its pause.
  int padButtons_[PadKeyCount] = {0, 1, 9};
  std::array<std::vector<std::string>, GameKeyCount> codes_;  // each game key's browser key codes
  int held_[GameKeyCount] = {};  // each game key's keys held down
  HostEvents events_;           // since the last TakeEvents
  bool startHeld_ = false;
  bool startWatched_ = false;  // since the last TakeEvents, from BeginFrame's snapshot
  // What the canvas shows, and as its bytes.
  RowComposer rows_;
  std::vector<Pixel> shown_ = std::vector<Pixel>(static_cast<size_t>(Screen::Width) * Screen::Height);
  std::vector<uint32_t> rgba_ = std::vector<uint32_t>(static_cast<size_t>(Screen::Width) * Screen::Height);
  double lastUploadMs_ = 0;
};

}  // namespace

std::unique_ptr<WebPlatform> CreateWebPlatform(const KeyBindings& keys, bool pointer) {
  return std::make_unique<BrowserPlatform>(keys, pointer);
}

EM_JS(int, PageOnTouchScreen, (), {
  return ('ontouchstart' in window || (navigator.maxTouchPoints || 0) > 0) ? 1 : 0;
});

bool OnTouchScreen() { return PageOnTouchScreen() != 0; }

}  // namespace pomute
