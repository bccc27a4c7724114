/*
 * Wraps libsodium for password hashing, random tokens and identifiers, digests and deterministic
 * seeds. initialiseSecrets must run before the other functions; StandinServer calls it before it
 * builds its data folder.
 */
#include "secrets.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace kova {

void initialiseSecrets() {
  // sodium_init returns 0 on first success and 1 when already initialised. Only a negative result
  // is a failure, so repeated calls are harmless.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string hashPassword(std::string_view password) {
  // crypto_pwhash_str writes a NUL-terminated string that encodes the algorithm, limits and salt,
  // so passwordMatches needs nothing but this stored text.
  std::array<char, crypto_pwhash_STRBYTES> hashed{};
  if (crypto_pwhash_str(hashed.data(), password.data(), password.size(),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return std::string(hashed.data());
}

bool passwordMatches(std::string_view storedHash, std::string_view password) {
  // The copy supplies the NUL terminator that verification needs, which a string_view does not
  // guarantee.
  const std::string hash(storedHash);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string newOpaqueToken() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // The macro's size includes the trailing NUL; 32 bytes encode to 43 URL-safe characters with no
  // padding.
  std::array<char, sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)> text{};
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return std::string(text.data());
}

std::string secretDigest(std::string_view secret) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  // Unkeyed BLAKE2b, shown as lowercase hex: 32 digest bytes become 64 characters plus a NUL.
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nullptr,
                     0);
  std::array<char, crypto_generichash_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return std::string(hex.data());
}

std::string newUuid() {
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 hex characters plus the terminator.
  std::array<char, 33> hex{};
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  const std::string h(hex.data());
  // Splits the 32 hex characters into groups of 8, 4, 4, 4 and 12.
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
         "-" + h.substr(20);
}

std::string newSixDigitCode() {
  std::array<char, 7> text{};
  // randombytes_uniform gives 0 to 999999 without modulo bias, and %06u left-pads with zeros, so
  // 4217 becomes "004217". The buffer holds six digits and a NUL.
  std::snprintf(text.data(), text.size(), "%06u", randombytes_uniform(1000000));
  return std::string(text.data());
}

std::uint64_t stableSeed(std::string_view text) {
  std::array<unsigned char, 8> digest{};
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
  std::uint64_t seed = 0;
  // Folds the digest bytes into one integer with the first byte most significant, so the same text
  // always yields the same seed.
  for (const auto byte : digest) seed = (seed << 8) | byte;
  return seed;
}

}  // namespace kova
