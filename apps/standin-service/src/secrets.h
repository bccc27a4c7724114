#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kova {

// Everything secret or random in the service comes from libsodium.
void initialiseSecrets();
std::string hashPassword(std::string_view password);
bool passwordMatches(std::string_view storedHash, std::string_view password);
// Session tokens, consent states and calibration keys: 256 random bits, URL-safe.
std::string newOpaqueToken();
// Secrets are stored only as their BLAKE2b digest, never in the clear.
std::string secretDigest(std::string_view secret);
std::string newUuid();
std::string newSixDigitCode();
// A stable 64-bit value for deterministic, per-user synthetic data.
std::uint64_t stableSeed(std::string_view text);

}  // namespace kova
