#include "printing/commands.h"

#include "dispatch/not_available.h"
#include "printing/print_job_list.h"
#include "records/printer_records.h"

namespace tavoline {

std::vector<CommandEntry> printing_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available_session_only("counter_enumerate_printers"),
        not_available("counter_get_printer_profiles"),
        not_available("counter_set_printer_profiles",
                      record("profiles", records::read_profiles_input_argument)),
        {"counter_list_print_jobs", bind_command(counter_list_print_jobs, text_or_null("orderId"))},
        not_available("counter_dispatch_print_jobs", text("orderId")),
        not_available("counter_dispatch_print_job", text("jobId")),
        not_available("counter_retry_print_job", text("jobId"), boolean("confirmUncertain")),
        not_available("counter_reprint_output", text("orderId"), text("kind"),
                      text_list("pieceIds"), text("requestId")),
    };
}

}  // namespace tavoline
