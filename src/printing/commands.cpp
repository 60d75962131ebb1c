/*
 * Registers the printing commands under the names the interface calls them by, binding each to its
 * handler with its named arguments. Printer listing and profile reading take none. Listing jobs
 * accepts a null orderId, retry takes a confirmUncertain flag, and reprint takes an order id, a
 * kind, a list of piece ids and a request id.
 */
#include "printing/commands.h"

#include "printing/print_dispatch.h"
#include "printing/print_job_list.h"
#include "printing/print_reprint.h"
#include "printing/print_retry.h"
#include "printing/printer_profiles.h"
#include "printing/printer_records.h"

namespace tavoline {

std::vector<CommandEntry> printing_commands() {
    return {
        {"counter_enumerate_printers", bind_command(counter_enumerate_printers)},
        {"counter_get_printer_profiles", bind_command(counter_get_printer_profiles)},
        {"counter_set_printer_profiles",
         bind_command(counter_set_printer_profiles,
                      record("profiles", records::read_profiles_input_argument))},
        {"counter_list_print_jobs", bind_command(counter_list_print_jobs, text_or_null("orderId"))},
        {"counter_dispatch_print_jobs", bind_command(counter_dispatch_print_jobs, text("orderId"))},
        {"counter_dispatch_print_job", bind_command(counter_dispatch_print_job, text("jobId"))},
        {"counter_retry_print_job",
         bind_command(counter_retry_print_job, text("jobId"), boolean("confirmUncertain"))},
        {"counter_reprint_output",
         bind_command(counter_reprint_output, text("orderId"), text("kind"), text_list("pieceIds"),
                      text("requestId"))},
    };
}

}  // namespace tavoline
