// Arbitrary bytes as the stored text of a print job, read back the way a reprint or a bill edit
// reads it. A text that reads must write out to a text that reads to the same document again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "documents/print_document_reader.h"
#include "fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavoline;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto document = documents::read_print_document_json(text);
    if (!document) {
        fuzzing::check_refusal(document.message());
        return 0;
    }
    const std::string written = documents::print_document_text(*document);
    auto again = documents::read_print_document_json(written);
    if (!again) fuzzing::broken("written document does not read back", again.message());
    const std::string rewritten = documents::print_document_text(*again);
    if (rewritten != written) fuzzing::broken("document changed on its way back", rewritten);
    return 0;
}
