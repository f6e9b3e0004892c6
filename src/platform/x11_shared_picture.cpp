#include "platform/x11_shared_picture.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "gfx/compose.h"

namespace pomute {

namespace {

// Set by the error handler below while an attach is being tried.
bool attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

// One picture in a shared memory segment the X server has attached.
struct SharedImage {
  XImage* Image = nullptr;
  XShmSegmentInfo Segment{};
};

class SharedPicture final : public X11SharedPicture {
 public:
  SharedPicture(Display* display, Window window, Visual* visual, int depth)
      : display_(display), window_(window), visual_(visual), depth_(depth) {
    gc_ = XCreateGC(display_, window_, 0, nullptr);
  }

  ~SharedPicture() override {
    Release(back_);
    Release(panel_);
    Release(patch_);
    XFreeGC(display_, gc_);
    XSync(display_, False);
    // The game's back buffer keeps its pages: the segment was marked for
    // removal when it was made, so it goes with them.
  }

  bool Present(const Screen& screen, int x, int y) override {
    if (refused_) return false;
    // The back buffer's own pages, shared in place, when they are whole
    // pages of their own.
    auto* pixels = const_cast<Pixel*>(screen.BackBuffer.Row(0));
    const size_t bytes = screen.BackBuffer.Pixels().size() * sizeof(Pixel);
    if (back_.Image == nullptr || back_.Segment.shmaddr != reinterpret_cast<char*>(pixels)) {
      Release(back_);
      if (!ShareInPlace(pixels, bytes, screen.BackBuffer.Width(), screen.BackBuffer.Height(), back_)) {
        refused_ = true;  // not worth trying again every frame
        return false;
      }
    }
    if (x != x_ || y != y_) {
      patchRows_.Forget();
      x_ = x;
      y_ = y;
    }
    const int backWidth = screen.PanelVisible ? Screen::PanelX : Screen::Width;
    const int panelWidth = Screen::Width - Screen::PanelX;
    if (screen.PanelVisible) {
      if (panel_.Image == nullptr && !MakeShared(panelWidth, Screen::Height, panel_)) {
        refused_ = true;
        return false;
      }
      // The panel keeps its picture for many frames: only rows that changed are copied.
      for (int row = 0; row < Screen::Height; ++row) {
        char* to = panel_.Image->data + static_cast<size_t>(row) * panel_.Image->bytes_per_line;
        const size_t bytes = static_cast<size_t>(panelWidth) * sizeof(Pixel);
        if (std::memcmp(to, screen.Picture1.Row(row), bytes) != 0) std::memcpy(to, screen.Picture1.Row(row), bytes);
      }
    }
    // The rows under the overlay, composed afresh only when they changed.
    if (patch_.Image == nullptr && !MakeShared(Screen::Width, Screen::Height, patch_)) {
      refused_ = true;
      return false;
    }
    auto* patch = reinterpret_cast<Pixel*>(patch_.Image->data);
    const auto& changed = patchRows_.Compose(screen, patch, patch_.Image->bytes_per_line / static_cast<int>(sizeof(Pixel)),
                                             1, RowComposer::Rows::Covered);
    // The other rows straight from the back buffer (and the panel's
    // picture), in bands of rows.
    for (int first = 0; first < Screen::Height;) {
      int end = first;
      while (end < Screen::Height && patchRows_.Covered(end) == patchRows_.Covered(first)) ++end;
      if (!patchRows_.Covered(first)) {
        const auto height = static_cast<unsigned>(end - first);
        XShmPutImage(display_, window_, gc_, back_.Image, 0, first, x, y + first, static_cast<unsigned>(backWidth),
                     height, False);
        if (screen.PanelVisible) {
          XShmPutImage(display_, window_, gc_, panel_.Image, 0, first, x + Screen::PanelX, y + first,
                       static_cast<unsigned>(panelWidth), height, False);
        }
      }
      first = end;
    }
    for (const RowComposer::Band& band : changed) {
      XShmPutImage(display_, window_, gc_, patch_.Image, 0, band.First, x, y + band.First, Screen::Width,
                   static_cast<unsigned>(band.End - band.First), False);
    }
    // The next frame draws into these pages at once.
    XSync(display_, False);
    return true;
  }

  void Forget() override { patchRows_.Forget(); }

 private:
  // Attaches the segment in `image` to the server; false if it refused.
  bool Attach(SharedImage& image) {
    XSync(display_, False);
    attachFailed = false;
    auto previous = XSetErrorHandler(NoteAttachError);
    const Status attached = XShmAttach(display_, &image.Segment);
    XSync(display_, False);
    XSetErrorHandler(previous);
    // Either way no one else may attach it, and it goes when we let go.
    shmctl(image.Segment.shmid, IPC_RMID, nullptr);
    if (!attached || attachFailed) {
      image.Segment.shmaddr = nullptr;  // not the server's
      return false;
    }
    return true;
  }

  XImage* NewImage(SharedImage& image, int width, int height) {
    XImage* made = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                                   &image.Segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (made == nullptr) return nullptr;
    if (made->bits_per_pixel != 32 || made->byte_order != LSBFirst ||
        made->bytes_per_line != width * static_cast<int>(sizeof(Pixel))) {
      XDestroyImage(made);
      return nullptr;
    }
    return made;
  }

  // Makes the pages of `pixels` a shared segment without moving them: the
  // contents go into a new segment, which is then mapped over them.
  bool ShareInPlace(Pixel* pixels, size_t bytes, int width, int height, SharedImage& image) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0 || reinterpret_cast<uintptr_t>(pixels) % page != 0 || bytes % page != 0) return false;
    image.Image = NewImage(image, width, height);
    if (image.Image == nullptr) return false;
    image.Segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (image.Segment.shmid < 0) return Abandon(image);
    void* staging = shmat(image.Segment.shmid, nullptr, 0);
    if (staging == reinterpret_cast<void*>(-1)) {
      shmctl(image.Segment.shmid, IPC_RMID, nullptr);
      return Abandon(image);
    }
    std::memcpy(staging, pixels, bytes);
    void* placed = shmat(image.Segment.shmid, pixels, SHM_REMAP);
    shmdt(staging);
    if (placed != pixels) {
      shmctl(image.Segment.shmid, IPC_RMID, nullptr);
      return Abandon(image);
    }
    image.Segment.shmaddr = reinterpret_cast<char*>(pixels);
    image.Segment.readOnly = True;
    image.Image->data = image.Segment.shmaddr;
    if (!Attach(image)) return Abandon(image);
    return true;
  }

  // A fresh shared picture of our own.
  bool MakeShared(int width, int height, SharedImage& image) {
    image.Image = NewImage(image, width, height);
    if (image.Image == nullptr) return false;
    const size_t bytes = static_cast<size_t>(image.Image->bytes_per_line) * static_cast<size_t>(height);
    image.Segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (image.Segment.shmid < 0) return Abandon(image);
    void* memory = shmat(image.Segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(image.Segment.shmid, IPC_RMID, nullptr);
      return Abandon(image);
    }
    image.Segment.shmaddr = static_cast<char*>(memory);
    image.Segment.readOnly = True;
    image.Image->data = image.Segment.shmaddr;
    if (!Attach(image)) {
      shmdt(memory);
      return Abandon(image);
    }
    return true;
  }

  bool Abandon(SharedImage& image) {
    image.Segment.shmaddr = nullptr;
    Release(image);
    return false;
  }

  void Release(SharedImage& image) {
    if (image.Segment.shmaddr != nullptr) {
      XShmDetach(display_, &image.Segment);
      XSync(display_, False);
      if (&image != &back_) shmdt(image.Segment.shmaddr);
    }
    if (image.Image != nullptr) {
      image.Image->data = nullptr;  // the pixels are not the image's to free
      XDestroyImage(image.Image);
    }
    image = SharedImage{};
  }

  Display* display_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_;
  SharedImage back_;
  SharedImage panel_;  // the status panel's strip, copied
  SharedImage patch_;  // the rows under the overlay, composed
  RowComposer patchRows_;
  int x_ = -1;  // where the picture was last put in the window
  int y_ = -1;
  bool refused_ = false;  // sharing failed once: the window copies instead
};

}  // namespace

std::unique_ptr<X11SharedPicture> X11SharedPicture::Create(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  if constexpr (std::endian::native != std::endian::little) return nullptr;
  Display* display = info.info.x11.display;
  if (!XShmQueryExtension(display)) return nullptr;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return nullptr;
  const Visual* visual = attributes.visual;
  if (attributes.depth != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
      visual->blue_mask != 0xFF) {
    return nullptr;
  }
  return std::make_unique<SharedPicture>(display, info.info.x11.window, attributes.visual, attributes.depth);
}

}  // namespace pomute
