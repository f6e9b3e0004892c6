/*
 * Turns a secret into a text that carries its own rounds and salt, and checks a secret against
 * such a text. HashSecret draws a new salt for each call; SecretMatches reads rounds and salt back
 * from the stored text, derives again with them and compares. Both rest on Derive, and on Hex and
 * FromHex being each other's inverse. Nothing is kept between calls.
 */
#include "server/secret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pomute::server {

namespace {

// Used for new hashes only: matching takes the number in the stored text, so raising this leaves
// older hashes valid. It must keep to seven digits, the most SecretMatches accepts.
constexpr int kRounds = 20000;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xf];
  }
  return text;
}

// Takes lower-case digits only, as Hex writes them: "1f" gives 1 * 16 + 15 = 31. Empty text gives
// no bytes and true; after false, `out` may hold the bytes read so far.
bool FromHex(const std::string& text, std::vector<unsigned char>& out) {
  if (text.size() % 2 != 0) return false;
  out.clear();
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return true;
}

bool Derive(const std::string& secret, const std::vector<unsigned char>& salt, int rounds, unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(), static_cast<int>(salt.size()),
                           rounds, EVP_sha256(), static_cast<int>(kHashBytes), out) == 1;
}

}  // namespace

std::string HashSecret(const std::string& secret) {
  std::vector<unsigned char> salt(kSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) std::abort();  // no randomness: nothing is safe
  unsigned char hash[kHashBytes];
  if (!Derive(secret, salt, kRounds, hash)) std::abort();
  return "pbkdf2-sha256$" + std::to_string(kRounds) + "$" + Hex(salt.data(), salt.size()) + "$" + Hex(hash, kHashBytes);
}

bool SecretMatches(const std::string& secret, const std::string& stored) {
  const std::string prefix = "pbkdf2-sha256$";
  if (stored.rfind(prefix, 0) != 0) return false;
  const size_t roundsEnd = stored.find('$', prefix.size());
  if (roundsEnd == std::string::npos) return false;
  const size_t saltEnd = stored.find('$', roundsEnd + 1);
  if (saltEnd == std::string::npos) return false;
  const std::string roundsText = stored.substr(prefix.size(), roundsEnd - prefix.size());
  // Seven characters at most keep the number within an int for atoi, and bound the work a stored
  // value can ask for.
  if (roundsText.empty() || roundsText.size() > 7) return false;
  const int rounds = std::atoi(roundsText.c_str());
  std::vector<unsigned char> salt, hash;
  // The size test must come before the comparison, which reads kHashBytes from `hash` whatever its
  // length.
  if (rounds < 1 || !FromHex(stored.substr(roundsEnd + 1, saltEnd - roundsEnd - 1), salt) ||
      !FromHex(stored.substr(saltEnd + 1), hash) || hash.size() != kHashBytes)
    return false;
  unsigned char derived[kHashBytes];
  if (!Derive(secret, salt, rounds, derived)) return false;
  return CRYPTO_memcmp(derived, hash.data(), kHashBytes) == 0;
}

}  // namespace pomute::server
