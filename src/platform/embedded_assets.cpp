/*
 * Serves the built-in web interface from a table of brotli-compressed files. resolve_asset
 * percent-decodes and normalises a request path and tries a fixed series of table paths.
 * serve_asset then decompresses the matched entry and attaches its content type and whether it is
 * HTML. Lookups scan the table in order, and each serve decompresses the entry again.
 */
#include "platform/embedded_assets.h"

#include <brotli/decode.h>

#include "support/utf8.h"

namespace tavoline::platform {
namespace {

// Exact, case-sensitive byte comparison; the first match in table order wins.
const EmbeddedAsset* find_exact(AssetTable table, std::string_view path) {
    for (const auto& asset : table) {
        if (asset.path == path) return &asset;
    }
    return nullptr;
}

bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// -1 marks a character that is not a hex digit.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Streams with no output buffer of its own and takes each chunk from the decoder's internal
// buffer. The loop goes on while the decoder wants more output room. Stored bytes that stop early
// end in NEEDS_MORE_INPUT, which, like a decode error, is reported as damage.
Result<std::string> decompress(const EmbeddedAsset& asset) {
    std::string out;
    BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!decoder) return fail("Could not read " + std::string(asset.path) + ": out of memory");
    std::size_t available_in = asset.compressed_size;
    const std::uint8_t* next_in = asset.compressed;
    BrotliDecoderResult state = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (state == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        std::size_t available_out = 0;
        state = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out,
                                              nullptr, nullptr);
        const std::uint8_t* chunk = nullptr;
        std::size_t chunk_size = 0;
        // Collects every pending chunk; an empty take means the decoder has nothing more to hand
        // over for this step.
        while ((chunk = BrotliDecoderTakeOutput(decoder, &chunk_size)) && chunk_size > 0) {
            out.append(reinterpret_cast<const char*>(chunk), chunk_size);
        }
    }
    BrotliDecoderDestroyInstance(decoder);
    if (state != BROTLI_DECODER_RESULT_SUCCESS) {
        return fail("Could not read " + std::string(asset.path) + ": the packed file is damaged");
    }
    return out;
}

}  // namespace

// "a%41b" gives "aAb". A '%' without two hex digits after it, such as "%zz" or a trailing "%4",
// stays as literal text.
std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hex_value(text[i + 1]);
            int lo = hex_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                bytes += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        bytes += text[i];
    }
    return to_valid_utf8(bytes);
}

const EmbeddedAsset* resolve_asset(AssetTable table, std::string_view request_path) {
    std::string_view raw = request_path;
    // Only one trailing slash is dropped: "/orders/" is tried as "/orders", "/orders.html" and
    // "/orders/index.html".
    if (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
    std::string path = percent_decode(raw);
    // A request for "/" decodes to empty and becomes "/index.html".
    if (path.empty()) {
        path = "index.html";
    } else if (path.front() == '/') {
        path.erase(0, 1);
    }
    // The last candidate is the entry document, so any unknown path falls back to it.
    for (const std::string& candidate : {"/" + path, "/" + path + ".html",
                                         "/" + path + "/index.html", std::string("/index.html")}) {
        if (const EmbeddedAsset* hit = find_exact(table, candidate)) return hit;
    }
    return nullptr;
}

Result<ServedAsset> serve_asset(AssetTable table, std::string_view request_path) {
    const EmbeddedAsset* asset = resolve_asset(table, request_path);
    // The failure message quotes the request path as received, before decoding.
    if (!asset) return fail("The interface file " + std::string(request_path) + " was not found.");
    auto body = decompress(*asset);
    if (!body) return std::move(body).failure();
    ServedAsset served;
    served.path = std::string(asset->path);
    served.content_type = content_type_for(asset->path);
    // HTML-ness follows the matched table path, so "/orders" answered by "/orders.html" counts as
    // HTML.
    served.is_html = ends_with(asset->path, ".html");
    served.body = std::move(*body);
    return served;
}

// Allows only same-origin sources, adds blob and data images, data fonts and inline styles, and
// forbids plugins and frames. The string is built once, on the first call.
const std::string& content_security_policy() {
    static const std::string policy =
        "default-src 'self'; connect-src 'self'; img-src 'self' blob: data:; "
        "style-src 'self' 'unsafe-inline'; script-src 'self'; font-src 'self' data:; "
        "object-src 'none'; base-uri 'self'; frame-src 'none'";
    return policy;
}

// Suffixes match case-sensitively: "APP.JS" falls through to application/octet-stream.
std::string content_type_for(std::string_view path) {
    if (ends_with(path, ".html")) return "text/html; charset=utf-8";
    if (ends_with(path, ".js") || ends_with(path, ".mjs")) return "text/javascript; charset=utf-8";
    if (ends_with(path, ".css")) return "text/css; charset=utf-8";
    if (ends_with(path, ".png")) return "image/png";
    if (ends_with(path, ".svg")) return "image/svg+xml";
    if (ends_with(path, ".ico")) return "image/x-icon";
    if (ends_with(path, ".json")) return "application/json";
    if (ends_with(path, ".woff2")) return "font/woff2";
    return "application/octet-stream";
}

}  // namespace tavoline::platform
