// Serving the embedded interface: which table entry answers which request path.

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/embedded_assets.h"

namespace tavoline::platform {
namespace {

// Builds an AssetTable from Brotli-compressed strings. The paths and compressed buffers stay owned
// here, so the fixture has to outlive every table it gives out.
class AssetFixture {
  public:
    void add(std::string path, const std::string& content) {
        // The largest possible compressed size plus some spare room. BrotliEncoderCompress writes
        // the real compressed length back into size, and that length is what gets stored.
        std::size_t size = BrotliEncoderMaxCompressedSize(content.size()) + 16;
        auto bytes = std::make_unique<unsigned char[]>(size);
        BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                              reinterpret_cast<const uint8_t*>(content.data()), &size, bytes.get());
        // Each path is kept on the heap, so its address stays the same when paths_ grows.
        paths_.push_back(std::make_unique<std::string>(std::move(path)));
        assets_.push_back({*paths_.back(), bytes.get(), size});
        // The raw buffer pointer is stored before the unique_ptr moves. Moving the unique_ptr does
        // not move the bytes it owns.
        blobs_.push_back(std::move(bytes));
    }
    // The table points into assets_, which can reallocate on add. Build tables only once every add
    // is done.
    AssetTable table() const { return AssetTable(assets_.data(), assets_.size()); }

  private:
    std::vector<std::unique_ptr<std::string>> paths_;
    std::vector<std::unique_ptr<unsigned char[]>> blobs_;
    std::vector<EmbeddedAsset> assets_;
};

class AssetPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        files_.add("/index.html", "<!doctype html>entry");
        files_.add("/assets/index-W1mBxdh6.js", "console.log(1)");
        files_.add("/garments/shirt-transparent.png", "shirt");
        files_.add("/garments/shirt-only-transparent.png", "shirt only");
        files_.add("/help.html", "help");
        files_.add("/guide/index.html", "guide");
        files_.add("/caf\xC3\xA9.txt", "cafe");
        files_.add("/\xEF\xBF\xBD.txt", "replaced");
    }
    std::string body(std::string_view path) {
        auto served = serve_asset(files_.table(), path);
        // Failures come back as "<message>", so every case compares as a single string.
        return served ? served->body : "<" + served.message() + ">";
    }
    AssetFixture files_;
};

// Unknown paths, including a missing picture and a bad percent escape, fall back to the entry
// document. Only exact names, ".html" forms, "/index.html" forms and decoded names reach other
// entries.
TEST_F(AssetPaths, ResolvesByTheFallbackOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"/", "<!doctype html>entry"},
        {"", "<!doctype html>entry"},
        {"/index.html", "<!doctype html>entry"},
        {"/assets/index-W1mBxdh6.js", "console.log(1)"},
        {"/assets/index-W1mBxdh6.js/", "console.log(1)"},  // one trailing slash dropped
        {"/garments/shirt-transparent.png", "shirt"},
        {"/garments/shirt-only-transparent.png", "shirt only"},
        {"/garments/coat-transparent.png", "<!doctype html>entry"},  // no picture: entry document
        {"/orders/123", "<!doctype html>entry"},
        {"/help", "help"},    // ".html" form
        {"/guide", "guide"},  // "/index.html" form
        {"/guide/", "guide"},
        {"/caf%C3%A9.txt", "cafe"},  // percent-decoded
        {"/%FF.txt", "replaced"},    // invalid UTF-8 replaced, not refused
        {"/%zz", "<!doctype html>entry"},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(body(path), expected) << "path " << path;
    }
}

TEST_F(AssetPaths, HtmlAnswersAreMarkedForTheSecurityPolicy) {
    // is_html and content_type are set from the matched file, not from the request path.
    auto entry = serve_asset(files_.table(), "/");
    ASSERT_TRUE(entry.ok());
    EXPECT_TRUE(entry->is_html);
    EXPECT_EQ(entry->content_type, "text/html; charset=utf-8");
    auto script = serve_asset(files_.table(), "/assets/index-W1mBxdh6.js");
    ASSERT_TRUE(script.ok());
    EXPECT_FALSE(script->is_html);
    EXPECT_EQ(script->content_type, "text/javascript; charset=utf-8");
    EXPECT_EQ(serve_asset(files_.table(), "/garments/shirt-transparent.png")->content_type,
              "image/png");
}

TEST(AssetPolicy, AdmitsOnlyOwnScripts) {
    const std::string& policy = content_security_policy();
    // rfind at position 0 is a starts-with check on the policy's first directives.
    EXPECT_EQ(policy.rfind("default-src 'self'; connect-src 'self'; img-src 'self'", 0), 0u);
    EXPECT_NE(policy.find("script-src 'self';"), std::string::npos);
    EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
    EXPECT_NE(policy.find("object-src 'none'"), std::string::npos);
    EXPECT_NE(policy.find("frame-src 'none'"), std::string::npos);
}

TEST(AssetTableLookup, AnEmptyTableServesNothing) {
    // A default-built table has no entries, so even "/" finds no entry document and the call
    // fails.
    auto served = serve_asset(AssetTable{}, "/");
    EXPECT_FALSE(served.ok());
}

}  // namespace
}  // namespace tavoline::platform
