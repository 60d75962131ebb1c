#pragma once
// The web interface carried inside the program: request paths and brotli-compressed bytes,
// decompressed when a file is served.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "support/result.h"

namespace tavoline::platform {

struct EmbeddedAsset {
    std::string_view path;  // begins with "/"
    const unsigned char* compressed;
    std::size_t compressed_size;
};

using AssetTable = std::span<const EmbeddedAsset>;

// The table packed from the built interface (generated at build time).
AssetTable embedded_asset_table();

struct ServedAsset {
    std::string path;  // the table path that answered
    std::string content_type;
    std::string body;
    bool is_html = false;
};

// The table entry that answers a request path: the path itself, then its ".html" and
// "/index.html" forms, then the entry document. None only when not even that exists.
const EmbeddedAsset* resolve_asset(AssetTable table, std::string_view request_path);

Result<ServedAsset> serve_asset(AssetTable table, std::string_view request_path);

// The security policy sent with every HTML answer.
const std::string& content_security_policy();

std::string content_type_for(std::string_view path);

// Percent-decoding; bytes that do not form valid UTF-8 are replaced, not refused.
std::string percent_decode(std::string_view text);

}  // namespace tavoline::platform
