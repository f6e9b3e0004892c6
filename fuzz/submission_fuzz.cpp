// The score board's submission reader on arbitrary bodies: a submission
// whose every field is within its bounds, or a reason and nothing else.
#include <cstdint>

#include "fuzz_support.h"
#include "server/submission.h"

using namespace pomute;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto s = server::ParseSubmission(body, why);
  if (!s) {
    if (why.empty()) fuzz::Fail("refused without a reason", body);
    return 0;
  }
  if (!server::ValidName(s->Name)) fuzz::Fail("an invalid name taken", s->Name);
  if (s->Secret.size() < server::MinSecretBytes || s->Secret.size() > server::MaxSecretBytes)
    fuzz::Fail("a secret out of bounds taken", s->Secret);
  if (s->Recording.empty() || s->Recording.find('\0') != std::string::npos) fuzz::Fail("a bad recording taken", "");
  if (s->Daily && !server::ValidDate(*s->Daily)) fuzz::Fail("a date that is no day taken", *s->Daily);
  if (s->Game < 1 || s->Game > server::MaxGameNumber) fuzz::Fail("a game number out of bounds taken", std::to_string(s->Game));
  return 0;
}
