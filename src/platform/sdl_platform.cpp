#include "platform/sdl_platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>

#include "gfx/compose.h"
#include "platform/gamepad_mappings.h"
#include "platform/letterbox.h"
#include "platform/stb_bitmap.h"
#include "platform/stop_signals.h"
#include "platform/x11_shared_picture.h"

namespace pomute {
namespace {

constexpr char kCaption[] = "ポムテのブロック崩し";

// What a joystick query answers when no joystick is there to ask.
constexpr uint32_t kNoJoystick = 167;

// SDL axes run -32768..32767; the game's run 0..65535.
uint32_t AxisToRange(Sint16 value) { return static_cast<uint32_t>(static_cast<int32_t>(value) + 32768); }

// The physical keys that sit where the named keys are on the keyboard's
// layout now.
std::vector<SDL_Scancode> ScancodesOf(const std::vector<std::string>& names) {
  std::vector<SDL_Scancode> codes;
  for (const std::string& name : names) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    const SDL_Scancode code = key == SDLK_UNKNOWN ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromKey(key);
    if (code != SDL_SCANCODE_UNKNOWN) codes.push_back(code);
  }
  return codes;
}

// X11 keeps a window's title twice: as UTF-8, and in the older WM_NAME
// property that window managers and tools searching by name still read.
// SDL writes the caption's UTF-8 bytes into WM_NAME marked as Latin-1,
// which garbles every Japanese character there, so WM_NAME is rewritten
// as UTF-8. Xlib is already loaded for SDL; its functions are looked up
// rather than linked.
void FixOldStyleTitle(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using Flush = int (*)(Display*);
  auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
  auto changeProperty = reinterpret_cast<ChangeProperty>(dlsym(xlib, "XChangeProperty"));
  auto flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
  if (internAtom != nullptr && changeProperty != nullptr && flush != nullptr) {
    Display* display = info.info.x11.display;
    const Atom utf8 = internAtom(display, "UTF8_STRING", False);
    if (utf8 != None) {
      changeProperty(display, info.info.x11.window, XA_WM_NAME, utf8, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(kCaption), static_cast<int>(sizeof kCaption - 1));
      flush(display);
    }
  }
  dlclose(xlib);
}

// Whether SDL, finding no display, fell back to a driver that draws into
// memory only: the game would then run on in a window nobody can see.
// Those drivers stay usable when SDL_VIDEODRIVER asks for them.
bool FellBackToNoDisplay() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (current == nullptr || (std::strcmp(current, "offscreen") != 0 && std::strcmp(current, "dummy") != 0))
    return false;
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if (requested == nullptr) return true;
  // SDL takes a comma-separated list of names in any case.
  const std::string list(requested);
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    if (SDL_strcasecmp(list.substr(start, comma - start).c_str(), current) == 0) return false;
    start = comma + 1;
  }
  return true;
}

class SdlPlatform final : public RunHost {
 public:
  SdlPlatform() = default;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  ~SdlPlatform() override {
    shared_.reset();
    CloseDevice();
    if (pictureSurface_ != nullptr) SDL_FreeSurface(pictureSurface_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Open(const WindowOptions& options, std::string& error) {
    // The picture goes straight into the window's own pixels, which on X
    // the display reads from shared memory: the least work there is, and
    // no graphics library (OpenGL and the drivers it loads, tens of
    // megabytes and tens of milliseconds) is loaded to do it. SDL reads
    // this when the window's pixels are first asked for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot start the video system: ") + SDL_GetError();
      return false;
    }
    if (FellBackToNoDisplay()) {
      error = "no display; use --headless for runs without one";
      return false;
    }
    // No larger than the display's room for windows: a window off the
    // screen would hide part of the picture. Unless a scale was chosen,
    // the largest that fits with room to spare.
    int scale = std::max(1, options.Scale);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      scale = options.Scale > 0 ? std::clamp(std::min(usable.w / Screen::Width, usable.h / Screen::Height), 1, scale)
                                : FittingWindowScale(usable.w, usable.h);
    }
    fullscreenSize_ = options.Fit              ? FullscreenSize::Fill
                      : options.WholeMultiples ? FullscreenSize::WholeMultiple
                                               : FullscreenSize::Auto;
    fullscreenChanged_ = options.FullscreenChanged;
    UseBindings(options.Keys, options.Pad);
    // Hidden until the first picture is ready: no empty window while the
    // game loads, and none at all when loading fails.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               Screen::Width * scale, Screen::Height * scale, flags);
    windowedWidth_ = Screen::Width * scale;
    windowedHeight_ = Screen::Height * scale;
    if (window_ == nullptr) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      return false;
    }

    // Only a display system that gives no window pixels of their own
    // draws through a renderer. It must not wait for the display's
    // refresh: the game paces its own frames.
    if (SDL_GetWindowSurface(window_) != nullptr) {
      // Better still, unscaled on an X display: no copy at all.
      shared_ = X11SharedPicture::Create(window_);
    } else {
      const std::string noSurface = SDL_GetError();
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (renderer_ != nullptr) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     Screen::Width, Screen::Height);
      }
      if (texture_ == nullptr) {
        error = "cannot draw into the window: " + noSurface;
        return false;
      }
    }
    // Only now: making the renderer may have remade the window underneath,
    // which forgets both of these.
    SDL_SetWindowMinimumSize(window_, Screen::Width, Screen::Height);
    FixOldStyleTitle(window_);

    focused_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    counterStart_ = SDL_GetPerformanceCounter();
    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    mappingFiles_ = options.MappingFiles;
    return true;
  }

  bool BeginFrame() override {
    // The pads are looked for once the first picture is on the screen:
    // the window need not wait for it.
    if (shown_ && !padsLookedFor_) StartPads();
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event) != 0) running = HandleEvent(event) && running;
    // A stop signal ends the game as closing the window does.
    return running && StopSignal() == 0;
  }

  int32_t Clock() override { return static_cast<int32_t>(static_cast<uint32_t>(SDL_GetTicks())); }

  double PreciseClock() override {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) * 1000.0 / counterFrequency_;
  }

  void Sleep(int32_t microseconds) override {
    if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  }

  int16_t KeyState(int virtualKey) override {
    GameKey key;
    if (!focused_ || !GameKeyOfVirtualKey(virtualKey, key)) return 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (const SDL_Scancode code : KeysOf(key)) {
      if (keys[code] != 0) return INT16_MIN;
    }
    return 0;
  }

  bool AnyKeyHeld() override {
    if (!focused_) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    return std::any_of(keys, keys + count, [](Uint8 held) { return held != 0; });
  }

  JoystickReading QueryJoystick(int id) override {
    JoystickReading reading;
    if (id != 0 || joystick_ == nullptr || !SDL_JoystickGetAttached(joystick_)) {
      reading.Result = kNoJoystick;
      return reading;
    }
    reading.Result = 0;
    if (!focused_) {
      // Like the keys, the pad counts only while the window has the focus;
      // SDL stops following the device meanwhile, so its last state would
      // otherwise stay held.
      reading.X = reading.Y = 32768;
      reading.Buttons = 0;
    } else if (controller_ != nullptr) {
      reading.X = AxisToRange(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
      reading.Y = AxisToRange(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
      const bool left = Pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      const bool right = Pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
      const bool up = Pressed(SDL_CONTROLLER_BUTTON_DPAD_UP);
      const bool down = Pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
      if (left != right) reading.X = left ? 0 : 65535;
      if (up != down) reading.Y = up ? 0 : 65535;
      reading.Buttons = (Pressed(padButtons_[0]) ? 1u : 0u) | (Pressed(padButtons_[1]) ? 2u : 0u);
    } else {
      reading.X = AxisToRange(SDL_JoystickGetAxis(joystick_, 0));
      reading.Y = AxisToRange(SDL_JoystickGetAxis(joystick_, 1));
      // Unmapped pads often put their d-pad on the first hat: it steers
      // like the d-pad of a controller, over the stick.
      if (SDL_JoystickNumHats(joystick_) > 0) {
        const Uint8 hat = SDL_JoystickGetHat(joystick_, 0);
        const bool left = (hat & SDL_HAT_LEFT) != 0;
        const bool right = (hat & SDL_HAT_RIGHT) != 0;
        const bool up = (hat & SDL_HAT_UP) != 0;
        const bool down = (hat & SDL_HAT_DOWN) != 0;
        if (left != right) reading.X = left ? 0 : 65535;
        if (up != down) reading.Y = up ? 0 : 65535;
      }
      const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
      reading.Buttons = 0;
      for (int i = 0; i < buttons; ++i) {
        if (SDL_JoystickGetButton(joystick_, i) != 0) reading.Buttons |= 1u << i;
      }
    }
    return reading;
  }

  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override {
    return LoadBmpWithStb(path, out, error);
  }

  void Present(const Screen& screen) override {
    if (still_) {
      // Back from a still picture: the bars go again with the game's.
      still_ = false;
      barsDirty_ = true;
    }
    Show(screen, true);
  }

  HostEvents TakeEvents() override {
    const HostEvents events = events_;
    events_ = HostEvents{};
    return events;
  }

  bool Focused() const override { return focused_; }

  PointerState Pointer() const override { return pointer_; }

  void ShowStill(const Screen& screen, bool fresh) override {
    if (fresh) barsDirty_ = true;
    still_ = true;
    // Not the game's own screen: its pages are never shared.
    if (barsDirty_) Show(screen, false);
  }

  void WaitForInput(int milliseconds) override { SDL_WaitEventTimeout(nullptr, milliseconds); }

  void UseBindings(const KeyBindings& keys, const PadBindings& pad) override {
    for (int k = 0; k < GameKeyCount; ++k) keys_[static_cast<size_t>(k)] = ScancodesOf(keys.Keys[static_cast<size_t>(k)]);
    for (int k = 0; k < PadKeyCount; ++k) {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(pad.Buttons[static_cast<size_t>(k)].c_str());
      padButtons_[static_cast<size_t>(k)] = button;
    }
  }

  void UseWindow(int scale, bool fullscreen, bool fit, bool whole) override {
    fullscreenSize_ = fit ? FullscreenSize::Fill : whole ? FullscreenSize::WholeMultiple : FullscreenSize::Auto;
    if (IsFullscreen() != fullscreen) ToggleFullscreen();
    if (!fullscreen) {
      // As at the start: no larger than the display's room; 0, the largest
      // that fits with room to spare.
      SDL_Rect usable;
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        scale = scale > 0 ? std::clamp(std::min(usable.w / Screen::Width, usable.h / Screen::Height), 1, scale)
                          : FittingWindowScale(usable.w, usable.h);
      }
      scale = std::max(1, scale);
      SDL_SetWindowSize(window_, Screen::Width * scale, Screen::Height * scale);
    }
    barsDirty_ = true;
  }

 private:
  bool Pressed(SDL_GameControllerButton button) const {
    return SDL_GameControllerGetButton(controller_, button) != 0;
  }

  // Presents `screen`; `mayShare`: the screen is the game's own, which
  // lives on, so its pages may be shared with the display.
  void Show(const Screen& screen, bool mayShare) {
    if (!shown_) {
      SDL_ShowWindow(window_);
      shown_ = true;
    }
    if (renderer_ != nullptr) {
      PresentThroughRenderer(screen);
    } else {
      PresentIntoWindow(screen, mayShare);
    }
  }

  // Takes one event; returns false once it closes the window.
  bool HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        return event.window.event != SDL_WINDOWEVENT_CLOSE;
      case SDL_KEYDOWN:
        HandleKeyDown(event.key);
        break;
      case SDL_TEXTINPUT:
        // For a name asked for; a flood of it is cut short.
        if (events_.Typed.size() < 64) events_.Typed += event.text.text;
        break;
      case SDL_MOUSEMOTION:
        PointAt(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        HandleMouseButton(event.button);
        break;
      case SDL_MOUSEWHEEL:
        // One turn of the wheel, however many steps (a touchpad sends a
        // stream of them): the first after a rest of kWheelRestMs.
        if (event.wheel.y != 0) {
          if (OnPlayfield() && event.wheel.timestamp - lastWheel_ >= kWheelRestMs)
            events_.PressPointer(PointerButton::Middle);
          lastWheel_ = event.wheel.timestamp;
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (event.cbutton.which == joystickId_) {
          if (event.cbutton.button == padButtons_[2]) events_.PadStart = true;
          const char* name =
              SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
          if (name != nullptr) events_.PadButtonsDown.emplace_back(name);
        }
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_CONTROLLERDEVICEADDED:
        if (joystick_ == nullptr) OpenFirstDevice();
        break;
      case SDL_JOYDEVICEREMOVED:
        DeviceRemoved(event.jdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        DeviceRemoved(event.cdevice.which);
        break;
      default:
        break;
    }
    return true;
  }

  void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        events_.FocusLost = true;
        pointer_.Held = {};  // buttons let go elsewhere never come back up here
        break;
      case SDL_WINDOWEVENT_LEAVE:
        pointer_.Over = false;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
        barsDirty_ = true;
        break;
      default:
        break;
    }
  }

  void HandleKeyDown(const SDL_KeyboardEvent& event) {
    if (event.repeat != 0) return;
    const SDL_Scancode code = event.keysym.scancode;
    if (const char* name = SDL_GetKeyName(event.keysym.sym); name != nullptr && name[0] != '\0')
      events_.KeysDown.emplace_back(name);
    for (int k = 0; k < GameKeyCount; ++k) {
      if (Bound(static_cast<GameKey>(k), code)) events_.Press(static_cast<GameKey>(k));
    }
    const SDL_Keycode key = event.keysym.sym;
    const bool altEnter = (event.keysym.mod & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER);
    if (key == SDLK_F11 || altEnter) ToggleFullscreen();
    if (key == SDLK_BACKSPACE) ++events_.Erased;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !altEnter) events_.Entered = true;
  }

  // The mouse at (x, y) of the window, in the picture's pixels.
  void PointAt(int x, int y) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const PictureRect at = Letterbox(w, h, Fitted());
    pointer_.Over = SpotInPicture(x, y, at.X, at.Y, at.W, at.H, pointer_.X, pointer_.Y);
  }
  bool OnPlayfield() const { return pointer_.Over && OverPlayfield(pointer_.X, pointer_.Y); }

  void HandleMouseButton(const SDL_MouseButtonEvent& event) {
    PointAt(event.x, event.y);
    PointerButton button;
    switch (event.button) {
      case SDL_BUTTON_LEFT: button = PointerButton::Left; break;
      case SDL_BUTTON_RIGHT: button = PointerButton::Right; break;
      case SDL_BUTTON_MIDDLE: button = PointerButton::Middle; break;
      default: return;
    }
    const bool down = event.state == SDL_PRESSED;
    pointer_.Held[static_cast<size_t>(button)] = down;
    if (down && OnPlayfield()) events_.PressPointer(button);
  }

  const std::vector<SDL_Scancode>& KeysOf(GameKey key) const { return keys_[static_cast<size_t>(key)]; }
  bool Bound(GameKey key, SDL_Scancode code) const {
    const auto& codes = KeysOf(key);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }

  // Where the window shows the picture.
  static SDL_Rect Target(int w, int h, bool fill) {
    const PictureRect at = Letterbox(w, h, fill);
    return SDL_Rect{at.X, at.Y, at.W, at.H};
  }

  // With a graphics card: the picture is composed into the texture itself,
  // which the card scales into the letterbox.
  void PresentThroughRenderer(const Screen& screen) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      ComposeInto(screen, static_cast<Pixel*>(pixels), pitch / static_cast<int>(sizeof(Pixel)), 1);
      SDL_UnlockTexture(texture_);
    }
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
    const SDL_Rect target = Target(width, height, Fitted());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  // Without one: the picture is composed, scaled by a whole multiple,
  // straight into the window's pixels; the black bars around it are
  // painted only when the window's pixels are new or were lost, and only
  // the picture's rows that changed go to the display otherwise.
  void PresentIntoWindow(const Screen& screen, bool mayShare) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
      surface_ = surface;
      surfaceWidth_ = surface->w;
      surfaceHeight_ = surface->h;
      barsDirty_ = true;
    }
    const bool fitted = Fitted();
    const bool fits = surface->w >= Screen::Width && surface->h >= Screen::Height && !fitted;
    // Shared, the back buffer itself is what the display shows.
    if (mayShare && shared_ != nullptr && !barsDirty_ && fits && WholeScale(surface->w, surface->h) == 1) {
      const SDL_Rect at = Target(surface->w, surface->h, false);
      if (shared_->Present(screen, at.x, at.y)) {
        // The window's pixels no longer hold what the display shows.
        windowRows_.Forget();
        return;
      }
    }
    if (shared_ != nullptr) shared_->Forget();
    if (barsDirty_) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      windowRows_.Forget();
    }

    SDL_Rect target;
    if (fits && surface->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(surface)) {
      // Only the rows that changed since the last frame are written and
      // handed to the display.
      target = Target(surface->w, surface->h, fitted);
      const int scale = target.w / Screen::Width;
      const std::ptrdiff_t pitch = surface->pitch / static_cast<int>(sizeof(Pixel));
      Pixel* origin = static_cast<Pixel*>(surface->pixels) + target.y * pitch + target.x;
      const auto& bands = windowRows_.Compose(screen, origin, pitch, scale, RowComposer::Rows::All);
      if (!barsDirty_) {
        rects_.clear();
        for (const RowComposer::Band& band : bands) {
          rects_.push_back(SDL_Rect{target.x, target.y + band.First * scale, target.w, (band.End - band.First) * scale});
        }
        if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
        return;
      }
    } else {
      // Another pixel layout, a window smaller than the picture or a
      // fullscreen with --fit: our own picture, converted and scaled by SDL.
      windowRows_.Forget();
      target = Target(surface->w, surface->h, fitted);
      ComposeShown(screen, picture_);
      if (pictureSurface_ == nullptr) {
        pictureSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(picture_.Row(0), Screen::Width, Screen::Height, 32,
                                                             Screen::Width * static_cast<int>(sizeof(Pixel)),
                                                             SDL_PIXELFORMAT_RGB888);
      }
      if (pictureSurface_ != nullptr) SDL_BlitScaled(pictureSurface_, nullptr, surface, &target);
    }
    if (barsDirty_) {
      SDL_UpdateWindowSurface(window_);
      barsDirty_ = false;
    } else {
      SDL_UpdateWindowSurfaceRects(window_, &target, 1);
    }
  }

  bool IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

  void ToggleFullscreen() {
    const bool fullscreen = !IsFullscreen();
    // The window's size before, to come back to: without a window manager
    // nothing else brings it back, and SDL would go on drawing for the
    // screen's size into the window's old one.
    if (fullscreen) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    if (!fullscreen && windowedWidth_ > 0 && windowedHeight_ > 0)
      SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    barsDirty_ = true;
    if (fullscreenChanged_) fullscreenChanged_(fullscreen);
  }

  // Fullscreen on a screen that a whole multiple fills too little of, or
  // with --fit: the picture as large as its shape allows.
  bool Fitted() const {
    if (!IsFullscreen()) return false;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return FillsFullscreen(w, h, fullscreenSize_);
  }

  void StartPads() {
    padsLookedFor_ = true;
    // Without joysticks the game still plays from the keyboard.
    joysticksReady_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    if (!joysticksReady_) return;
    LoadGamepadMappings(mappingFiles_);
    OpenFirstDevice();
  }

  // Opens the first joystick there is, as a game controller when SDL knows
  // its layout. Leaves nothing open when there is none.
  void OpenFirstDevice() {
    if (!joysticksReady_) return;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count && joystick_ == nullptr; ++index) {
      if (SDL_IsGameController(index)) {
        controller_ = SDL_GameControllerOpen(index);
        if (controller_ != nullptr) joystick_ = SDL_GameControllerGetJoystick(controller_);
      } else {
        joystick_ = SDL_JoystickOpen(index);
      }
    }
    if (joystick_ != nullptr) joystickId_ = SDL_JoystickInstanceID(joystick_);
  }

  // A device went away: if it was ours, take the next one there is.
  void DeviceRemoved(SDL_JoystickID id) {
    if (joystick_ == nullptr || id != joystickId_) return;
    CloseDevice();
    OpenFirstDevice();
  }

  void CloseDevice() {
    if (controller_ != nullptr) {
      SDL_GameControllerClose(controller_);
    } else if (joystick_ != nullptr) {
      SDL_JoystickClose(joystick_);
    }
    controller_ = nullptr;
    joystick_ = nullptr;
    joystickId_ = -1;
  }

  bool padsLookedFor_ = false;
  bool joysticksReady_ = false;
  std::vector<std::filesystem::path> mappingFiles_;  // the pads' layouts SDL is told of
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;      // with a renderer: the picture it draws
  SDL_Surface* surface_ = nullptr;      // without one: the window's pixels last drawn into
  std::unique_ptr<X11SharedPicture> shared_;  // and, on X, the back buffer shared with the display
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  bool barsDirty_ = true;               // the letterbox bars must be painted again
  RowComposer windowRows_;              // what the window's pixels hold
  std::vector<SDL_Rect> rects_;         // the rows of them handed to the display this frame
  Surface picture_;                     // our own picture, for the fallback path only
  SDL_Surface* pictureSurface_ = nullptr;
  bool shown_ = false;
  bool still_ = false;  // a still picture is on show, not the game's
  bool focused_ = false;
  FullscreenSize fullscreenSize_ = FullscreenSize::Auto;
  int windowedWidth_ = 0;  // the window's size before it went fullscreen
  int windowedHeight_ = 0;
  std::function<void(bool)> fullscreenChanged_;
  std::array<std::vector<SDL_Scancode>, GameKeyCount> keys_;  // each game key's keys
  // The pad's buttons for the game's two buttons and the pause.
  std::array<SDL_GameControllerButton, PadKeyCount> padButtons_{
      {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START}};
  HostEvents events_;  // since the last TakeEvents
  PointerState pointer_;  // the mouse, as its latest events left it
  static constexpr Uint32 kWheelRestMs = 300;
  Uint32 lastWheel_ = 0u - kWheelRestMs;  // when the wheel last turned
  Uint64 counterStart_ = 0;
  double counterFrequency_ = 1.0;

  SDL_GameController* controller_ = nullptr;  // set when the joystick is a game controller
  SDL_Joystick* joystick_ = nullptr;          // the open device, if any
  SDL_JoystickID joystickId_ = -1;
};

}  // namespace

bool SdlKnowsKeyName(const std::string& name) { return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN; }

std::unique_ptr<RunHost> CreateSdlPlatform(const WindowOptions& options, std::string& error) {
  auto platform = std::make_unique<SdlPlatform>();
  if (!platform->Open(options, error)) return nullptr;
  return platform;
}

}  // namespace pomute
