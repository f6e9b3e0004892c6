// A name's secret is never stored: only a salted PBKDF2-HMAC-SHA-256 of
// it (OpenSSL's), written "pbkdf2-sha256$ROUNDS$SALT$HASH" in hexadecimal.
#pragma once

#include <string>

namespace pomute::server {

// A new salted hash of `secret`.
std::string HashSecret(const std::string& secret);

// Whether `secret` gives `stored` (compared in constant time); false for a
// stored value that is not such a hash.
bool SecretMatches(const std::string& secret, const std::string& stored);

}  // namespace pomute::server
