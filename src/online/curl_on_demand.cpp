// libcurl, loaded the first time the game calls it rather than when the
// game starts. Linked, libcurl brings some thirty libraries with it (TLS,
// Kerberos, LDAP, SSH, ...) whose loading cost every start of the game
// about 10 ms of CPU and 5 MB, though only a player who turned the online
// score board on ever sends anything. These are the libcurl functions the
// game calls, by their own names: each looks the real one up in the
// library once it is loaded. Without libcurl on the machine they fail as
// libcurl itself fails to start (no handle, CURLE_FAILED_INIT), which the
// sender takes as a server out of reach.
//
// A libcurl function the game starts calling must be added here too: the
// link fails until it is.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

namespace {

struct Curl {
  CURL* (*EasyInit)() = nullptr;
  CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*EasyPerform)(CURL*) = nullptr;
  CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*EasyCleanup)(CURL*) = nullptr;
  const char* (*EasyStrerror)(CURLcode) = nullptr;
  curl_slist* (*SlistAppend)(curl_slist*, const char*) = nullptr;
  void (*SlistFreeAll)(curl_slist*) = nullptr;
  char* (*EasyEscape)(CURL*, const char*, int) = nullptr;
  void (*Free)(void*) = nullptr;
  bool Loaded = false;
};

template <typename F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Loaded once, by whichever thread asks first; kept loaded to the end.
const Curl& TheCurl() {
  static const Curl curl = [] {
    Curl c;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return c;
    c.Loaded = Find(library, "curl_easy_init", c.EasyInit) && Find(library, "curl_easy_setopt", c.EasySetopt) &&
               Find(library, "curl_easy_perform", c.EasyPerform) &&
               Find(library, "curl_easy_getinfo", c.EasyGetinfo) &&
               Find(library, "curl_easy_cleanup", c.EasyCleanup) &&
               Find(library, "curl_easy_strerror", c.EasyStrerror) &&
               Find(library, "curl_slist_append", c.SlistAppend) &&
               Find(library, "curl_slist_free_all", c.SlistFreeAll) &&
               Find(library, "curl_easy_escape", c.EasyEscape) && Find(library, "curl_free", c.Free);
    return c;
  }();
  return curl;
}

}  // namespace

extern "C" {

CURL* curl_easy_init() {
  const Curl& c = TheCurl();
  return c.Loaded ? c.EasyInit() : nullptr;
}

// The one argument after the option is a long, a pointer (to data or to a
// function) or a curl_off_t, as the option's number says.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  const Curl& c = TheCurl();
  if (!c.Loaded || handle == nullptr) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = c.EasySetopt(handle, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = c.EasySetopt(handle, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    result = c.EasySetopt(handle, option, va_arg(args, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = c.EasySetopt(handle, option, va_arg(args, curl_off_t));
  } else {
    result = c.EasySetopt(handle, option, va_arg(args, void*));
  }
  va_end(args);
  return result;
}

CURLcode curl_easy_perform(CURL* handle) {
  const Curl& c = TheCurl();
  return c.Loaded && handle != nullptr ? c.EasyPerform(handle) : CURLE_FAILED_INIT;
}

// Every piece of information is written through the one pointer given.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  const Curl& c = TheCurl();
  if (!c.Loaded || handle == nullptr) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  const CURLcode result = c.EasyGetinfo(handle, info, va_arg(args, void*));
  va_end(args);
  return result;
}

void curl_easy_cleanup(CURL* handle) {
  const Curl& c = TheCurl();
  if (c.Loaded && handle != nullptr) c.EasyCleanup(handle);
}

const char* curl_easy_strerror(CURLcode code) {
  const Curl& c = TheCurl();
  return c.Loaded ? c.EasyStrerror(code) : "libcurl is not installed";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  const Curl& c = TheCurl();
  return c.Loaded ? c.SlistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  const Curl& c = TheCurl();
  if (c.Loaded && list != nullptr) c.SlistFreeAll(list);
}

char* curl_easy_escape(CURL* handle, const char* text, int length) {
  const Curl& c = TheCurl();
  return c.Loaded ? c.EasyEscape(handle, text, length) : nullptr;
}

void curl_free(void* p) {
  const Curl& c = TheCurl();
  if (c.Loaded && p != nullptr) c.Free(p);
}

}  // extern "C"
