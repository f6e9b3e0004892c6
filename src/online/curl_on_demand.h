// libcurl, loaded the first time the game sends or fetches something
// rather than when the game starts. Linked, libcurl brings some thirty
// libraries with it (TLS, Kerberos, LDAP, SSH, ...) whose loading cost
// every start of the game about 10 ms of CPU and 5 MB, though only a
// player who turned the online score board on ever sends anything.
#pragma once

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace pomute {

// The libcurl functions the game calls, looked up in the library once it
// is loaded. Options and information are passed on as libcurl's own
// functions take them (a long, a pointer or a curl_off_t after the option).
struct CurlCalls {
  CURL* (*EasyInit)() = nullptr;
  CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*EasyPerform)(CURL*) = nullptr;
  CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*EasyCleanup)(CURL*) = nullptr;
  curl_slist* (*SlistAppend)(curl_slist*, const char*) = nullptr;
  void (*SlistFreeAll)(curl_slist*) = nullptr;
};

// libcurl's functions, loaded by whichever thread asks first and kept to
// the end; nothing when libcurl is not on the machine, which the sender
// takes as a server out of reach.
const CurlCalls* LoadedCurl();

}  // namespace pomute
