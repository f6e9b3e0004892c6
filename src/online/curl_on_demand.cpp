/*
 * Opens libcurl at run time and fills a table of function pointers, once per process.
 */
#include "online/curl_on_demand.h"

#include <dlfcn.h>

namespace pomute {
namespace {

template <typename F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const CurlCalls* LoadedCurl() {
  // A static local is initialised once even when threads race, and a failure is kept too: later
  // calls return null without trying again.
  static const CurlCalls* const loaded = []() -> const CurlCalls* {
    static CurlCalls c;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    // One missing function rejects the whole table, so callers never meet a null pointer inside
    // it.
    const bool found = Find(library, "curl_easy_init", c.EasyInit) && Find(library, "curl_easy_setopt", c.EasySetopt) &&
                       Find(library, "curl_easy_perform", c.EasyPerform) &&
                       Find(library, "curl_easy_getinfo", c.EasyGetinfo) &&
                       Find(library, "curl_easy_cleanup", c.EasyCleanup) &&
                       Find(library, "curl_slist_append", c.SlistAppend) &&
                       Find(library, "curl_slist_free_all", c.SlistFreeAll);
    return found ? &c : nullptr;
  }();
  return loaded;
}

}  // namespace pomute
