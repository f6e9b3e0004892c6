#include "platform/sdl_platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/sdl_bitmap.h"

namespace pomute {
namespace {

constexpr char kCaption[] = "ポムテのブロック崩し";

// What a joystick query answers when no joystick is there to ask.
constexpr uint32_t kNoJoystick = 167;

// SDL axes run -32768..32767; the game's run 0..65535.
uint32_t AxisToRange(Sint16 value) { return static_cast<uint32_t>(static_cast<int32_t>(value) + 32768); }

SDL_Scancode ScancodeOf(int virtualKey) {
  switch (virtualKey) {
    case VkLeft: return SDL_SCANCODE_LEFT;
    case VkUp: return SDL_SCANCODE_UP;
    case VkRight: return SDL_SCANCODE_RIGHT;
    case VkDown: return SDL_SCANCODE_DOWN;
    case VkX: return SDL_SCANCODE_X;
    case VkZ: return SDL_SCANCODE_Z;
    default: return SDL_SCANCODE_UNKNOWN;
  }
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

// Whether an OpenGL renderer is really a rasteriser running on the
// processor (as under a virtual display with no graphics card). Drawing one
// textured picture through it costs several times what plain copies do.
bool DrawsOnProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) return false;
  const std::string device(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (device.find(software) != std::string::npos) return true;
  }
  return false;
}

class SdlPlatform final : public Platform {
 public:
  SdlPlatform() = default;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  ~SdlPlatform() override {
    CloseDevice();
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot start the video system: ") + SDL_GetError();
      return false;
    }
    // Without joysticks the game still plays from the keyboard.
    joysticksReady_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;

    const int scale = std::max(1, options.Scale);
    // Hidden until the first picture is ready: no empty window while the
    // game loads, and none at all when loading fails.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(kCaption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               Screen::Width * scale, Screen::Height * scale, flags);
    if (window_ == nullptr) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      return false;
    }

    // The game paces its own frames, so presenting must not wait for the
    // display's refresh.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr && DrawsOnProcessor(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    if (renderer_ == nullptr) {
      // Plain copies into the window's own pixels, handed to the display
      // as they are.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return false;
    }
    // Only now: making the renderer may have remade the window underneath,
    // which forgets both of these.
    SDL_SetWindowMinimumSize(window_, Screen::Width, Screen::Height);
    FixOldStyleTitle(window_);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 Screen::Width, Screen::Height);
    if (texture_ == nullptr) {
      error = std::string("cannot make the window's picture: ") + SDL_GetError();
      return false;
    }

    focused_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    counterStart_ = SDL_GetPerformanceCounter();
    counterFrequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
    OpenFirstDevice();
    return true;
  }

  bool BeginFrame() override {
    SDL_Event event;
    bool running = true;
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          HandleWindowEvent(event.window);
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
          break;
        case SDL_KEYDOWN:
          HandleKeyDown(event.key);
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
    }
    return running;
  }

  int32_t Clock() override { return static_cast<int32_t>(static_cast<uint32_t>(SDL_GetTicks())); }

  double PreciseClock() override {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) * 1000.0 / counterFrequency_;
  }

  void Sleep(int32_t microseconds) override {
    if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  }

  int16_t KeyState(int virtualKey) override {
    const SDL_Scancode code = ScancodeOf(virtualKey);
    if (code == SDL_SCANCODE_UNKNOWN || !focused_) return 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    return keys[code] != 0 ? INT16_MIN : 0;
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
      reading.Buttons = (Pressed(SDL_CONTROLLER_BUTTON_A) ? 1u : 0u) | (Pressed(SDL_CONTROLLER_BUTTON_B) ? 2u : 0u);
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
    return LoadBmpWithSdl(path, out, error);
  }

  void Present(const Screen& screen) override {
    if (!shown_) {
      SDL_ShowWindow(window_);
      shown_ = true;
    }
    screen.Compose(picture_);
    SDL_UpdateTexture(texture_, nullptr, picture_.Row(0), Screen::Width * static_cast<int>(sizeof(Pixel)));

    // The largest whole multiple of the picture that fits, centred, with
    // black bars around it.
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
      SDL_GetWindowSize(window_, &width, &height);
    }
    const int scale = std::max(1, std::min(width / Screen::Width, height / Screen::Height));
    SDL_Rect target{(width - Screen::Width * scale) / 2, (height - Screen::Height * scale) / 2,
                    Screen::Width * scale, Screen::Height * scale};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

 private:
  bool Pressed(SDL_GameControllerButton button) const {
    return SDL_GameControllerGetButton(controller_, button) != 0;
  }

  void HandleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
  }

  void HandleKeyDown(const SDL_KeyboardEvent& event) {
    if (event.repeat != 0) return;
    const SDL_Keycode key = event.keysym.sym;
    const bool altEnter = (event.keysym.mod & KMOD_ALT) != 0 && (key == SDLK_RETURN || key == SDLK_KP_ENTER);
    if (key == SDLK_F11 || altEnter) ToggleFullscreen();
  }

  void ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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

  bool joysticksReady_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Surface picture_{Screen::Width, Screen::Height};
  bool shown_ = false;
  bool focused_ = false;
  Uint64 counterStart_ = 0;
  double counterFrequency_ = 1.0;

  SDL_GameController* controller_ = nullptr;  // set when the joystick is a game controller
  SDL_Joystick* joystick_ = nullptr;          // the open device, if any
  SDL_JoystickID joystickId_ = -1;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& options, std::string& error) {
  auto platform = std::make_unique<SdlPlatform>();
  if (!platform->Open(options, error)) return nullptr;
  return platform;
}

}  // namespace pomute
