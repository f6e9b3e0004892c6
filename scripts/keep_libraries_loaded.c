/* Preloaded into the sanitized runs (scripts/sanitizer_env.sh): a library
 * that SDL opens for the display or the sound (a graphics driver, a sound
 * server's client, ALSA's plugins) is never unloaded again. LeakSanitizer
 * looks for leaks only when the process ends; by then an unloaded library's
 * code is gone, and whatever it leaked is reported against an "unknown
 * module" that no suppression can name. Kept loaded, what a library still
 * holds is reachable or at least carries its name. The game's own code is
 * in the executable and is checked as before. */
#include <stddef.h>

int dlclose(void *handle) {
  (void)handle;
  return 0;
}
