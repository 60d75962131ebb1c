#include "support/digest.h"

#include <openssl/evp.h>

#include <new>

namespace tavoline {

namespace {

// Fetched once and kept for the life of the process; the library makes the fetch thread-safe and
// the static's initialisation runs once.
const EVP_MD* sha256_algorithm() {
    static EVP_MD* algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    // Without the algorithm no digest can be made; callers treat that like an allocation failure.
    if (!algorithm) throw std::bad_alloc();
    return algorithm;
}

}  // namespace

struct Sha256Hasher::Context {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
};

Sha256Hasher::Sha256Hasher() : context_(new Context) {
    if (!context_->context) {
        delete context_;
        throw std::bad_alloc();
    }
}

Sha256Hasher::~Sha256Hasher() {
    EVP_MD_CTX_free(context_->context);
    delete context_;
}

Sha256Digest Sha256Hasher::digest(std::string_view bytes) {
    Sha256Digest digest{};
    unsigned int length = 0;
    // These calls fail only when the library cannot allocate; a digest is never optional for its
    // callers, so that is treated like any other allocation failure.
    if (EVP_DigestInit_ex2(context_->context, sha256_algorithm(), nullptr) != 1 ||
        EVP_DigestUpdate(context_->context, bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context_->context, digest.data(), &length) != 1 ||
        length != digest.size()) {
        throw std::bad_alloc();
    }
    return digest;
}

Sha256Digest sha256(std::string_view bytes) {
    return Sha256Hasher().digest(bytes);
}

void append_hex(std::string_view bytes, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
}

std::string hex_string(std::string_view bytes) {
    std::string out;
    append_hex(bytes, out);
    return out;
}

std::string sha256_hex(std::string_view bytes) {
    Sha256Digest digest = sha256(bytes);
    return hex_string(
        std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string base64_encode(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace tavoline
