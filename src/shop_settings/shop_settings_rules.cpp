/*
 * Normalises and checks the shop settings before they are saved. validate_shop_settings checks the
 * tag length first, then runs each text through its rule in a fixed order and stops at the first
 * failure: shop name, address, phone, footer, message line, order prefix, tag line. Single-line
 * texts go through check_setting_text. The footer alone may span lines, and check_footer tidies
 * it.
 */
#include "shop_settings/shop_settings_rules.h"

#include "records/shop_settings_rows.h"
#include "support/unicode_text.h"
#include "support/utf8.h"
#include "wire/text_pieces.h"

namespace tavoline {
namespace {

// Tag cut length is in tenths of a millimetre: 300 to 2000 is 30 to 200 mm, the range the refusal
// names.
constexpr std::uint16_t kMinTagTenths = 300;
constexpr std::uint16_t kMaxTagTenths = 2000;
constexpr const char* kFooterLabel = "Bill footer / terms";
constexpr std::size_t kMaxFooter = 600;

// C0 controls, DEL and the C1 range; tab and line feed count too, which is why the footer lets
// only line feed through.
bool is_control(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

std::string too_long_text(std::string_view label, std::size_t max_chars) {
    return std::string(label) + " must be " + std::to_string(max_chars) + " characters or fewer.";
}

// Only A to Z change, so "Shop name" gives "shop name" and non-ASCII letters stay as they are.
std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Line ends made LF, each line and the whole trimmed; empty lines between others stay.
Result<std::string> check_footer(std::string_view text) {
    std::string unified;
    unified.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone CR and a CR LF pair each become one LF: "a\r\nb\rc" becomes "a\nb\nc".
        if (text[i] == '\r') {
            unified += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            unified += text[i];
        }
    }
    // Controls are tested after line ends are unified, so a CR never reaches this test.
    for (char32_t c : wire::collect_text_chars(unified)) {
        if (c != U'\n' && is_control(c)) {
            return fail(std::string(kFooterLabel) + " cannot contain control characters.");
        }
    }
    std::string joined;
    std::size_t start = 0;
    while (start < unified.size()) {
        std::size_t feed = unified.find('\n', start);
        std::size_t end = feed == std::string::npos ? unified.size() : feed;
        // The separator goes before every line after the first, so an empty line keeps its place
        // between others.
        if (start > 0) joined += '\n';
        joined += trim_white_space(std::string_view(unified).substr(start, end - start));
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    std::string footer = trim_white_space(joined);
    // Length is counted in characters after tidying, so trimmed white space does not count toward
    // the 600.
    if (utf8_char_count(footer) > kMaxFooter) return fail(too_long_text(kFooterLabel, kMaxFooter));
    return footer;
}

}  // namespace

Result<std::string> check_setting_text(std::string_view label, std::string_view text,
                                       std::size_t max_chars, bool required) {
    // Length and presence are judged on the trimmed text: a name of only spaces counts as empty
    // and, when required, is answered "Enter the shop name."
    std::string trimmed = trim_white_space(text);
    for (char32_t c : wire::collect_text_chars(trimmed)) {
        if (is_control(c)) {
            return fail(std::string(label) + " cannot contain line breaks or control characters.");
        }
    }
    if (utf8_char_count(trimmed) > max_chars) return fail(too_long_text(label, max_chars));
    if (required && trimmed.empty()) return fail("Enter the " + lower_ascii(label) + ".");
    return trimmed;
}

Result<records::ShopSettings> validate_shop_settings(const records::ShopSettings& settings) {
    // Checked before any text, so a bad length is reported even when a text is also wrong.
    if (settings.tag_length_tenths < kMinTagTenths || settings.tag_length_tenths > kMaxTagTenths) {
        return fail("Tag cut length must be between 30 and 200 mm.");
    }
    // Each rule writes its normalised text back into this copy; the caller's record is untouched.
    records::ShopSettings valid = settings;
    struct TextRule {
        std::string* field;
        std::string_view label;
        std::size_t max_chars;
        bool required;
    };
    auto single_line = [&](const TextRule& rule) -> Status {
        auto checked = check_setting_text(rule.label, *rule.field, rule.max_chars, rule.required);
        if (!checked) return std::move(checked).failure();
        *rule.field = std::move(*checked);
        return done();
    };
    for (const auto& rule : {TextRule{&valid.shop_name, "Shop name", 60, true},
                             TextRule{&valid.shop_address, "Address", 120, false},
                             TextRule{&valid.shop_phone, "Phone", 20, false}}) {
        auto checked = single_line(rule);
        if (!checked) return std::move(checked).failure();
    }
    auto footer = check_footer(valid.receipt_footer);
    if (!footer) return std::move(footer).failure();
    valid.receipt_footer = std::move(*footer);
    auto message = single_line({&valid.receipt_message, "Message line", 120, false});
    if (!message) return std::move(message).failure();
    // The prefix has its own rule in the records code, which returns the form to store.
    auto prefix = records::check_order_prefix(valid.order_prefix);
    if (!prefix) return std::move(prefix).failure();
    valid.order_prefix = std::move(*prefix);
    auto tag_line = single_line({&valid.tag_line, "Tag line", 40, false});
    if (!tag_line) return std::move(tag_line).failure();
    return valid;
}

}  // namespace tavoline
