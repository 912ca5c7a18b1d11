/*
 * Makes random tokens and SHA-256 digests, both returned as lowercase hex text through one shared
 * helper.
 */
#include "server/Tokens.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace server {

namespace {
// Writes the high half of each byte first: 0xA7 gives index 10, then 7, so "a7". The result is
// always 2n characters.
std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}
}  // namespace

std::string Tokens::NewToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a token");
    return Hex(bytes, sizeof bytes);
}

std::string Tokens::Sha256Hex(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return Hex(digest, sizeof digest);
}

}  // namespace server
