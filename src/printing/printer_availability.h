#pragma once
// Whether a print queue can take a job now, from what the print system says of it.

#include <string_view>

namespace tavoline {

// `state` is the queue's printer-state number as text ("3" idle, "4" printing, "5" stopped),
// `accepting` its printer-is-accepting-jobs text, `reasons` its comma-separated
// printer-state-reasons. A stopped queue, one that takes no jobs, one paused, jammed, out of or
// wanting paper, with a door or cover open, offline or shutting down, or with any "-error"
// reason is unavailable; a busy one stays available.
bool printer_is_available(std::string_view state, std::string_view accepting,
                          std::string_view reasons);

}  // namespace tavoline
