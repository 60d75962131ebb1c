/*
 * Decides from a print queue's reported state, accepting flag and reason list whether a job can go
 * to it now. printer_is_available refuses the stopped state and a queue that takes no jobs, then
 * splits the reasons on commas, trims spaces from each one and refuses on any listed reason or any
 * reason ending in "-error".
 */
#include "printing/printer_availability.h"

#include <algorithm>
#include <array>

namespace tavoline {
namespace {

constexpr std::array<std::string_view, 9> kBlockingReasons = {
    "paused",     "media-jam", "media-empty", "media-needed",   "door-open",
    "cover-open", "offline",   "shutdown",    "offline-report",
};

// The size check comes first so that substr never starts before the text; a text shorter than its
// ending is simply false.
bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool blocks_printing(std::string_view reason) {
    if (ends_with(reason, "-error")) return true;
    return std::find(kBlockingReasons.begin(), kBlockingReasons.end(), reason) !=
           kBlockingReasons.end();
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool printer_is_available(std::string_view state, std::string_view accepting,
                          std::string_view reasons) {
    if (state == "5") return false;
    if (accepting == "false") return false;
    // An empty reason list skips the loop and the queue is available; "media-jam, toner-low" stops
    // at "media-jam", while "toner-low" alone passes.
    while (!reasons.empty()) {
        auto comma = reasons.find(',');
        // With no comma left, find gives npos and substr(0, npos) takes the whole rest as the last
        // reason.
        if (blocks_printing(trimmed(reasons.substr(0, comma)))) return false;
        if (comma == std::string_view::npos) break;
        reasons.remove_prefix(comma + 1);
    }
    return true;
}

}  // namespace tavoline
