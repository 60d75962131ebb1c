/*
 * Keeps one process-wide print system behind a mutex. active_print_system builds a CupsPrintSystem
 * on first use, and use_print_system swaps in another one. Passing null makes the next call build
 * a fresh default.
 */
#include <mutex>

#include "printing/cups_print_system.h"
#include "printing/print_device.h"

namespace tavoline {
namespace {

struct ActiveSystem {
    std::mutex mutex;  // guards `system`
    std::shared_ptr<PrintSystem> system;
};

ActiveSystem& active() {
    // Never freed, so the holder stays valid during static destruction.
    static auto* holder = new ActiveSystem;
    return *holder;
}

}  // namespace

std::shared_ptr<PrintSystem> active_print_system() {
    auto& holder = active();
    std::lock_guard lock(holder.mutex);
    if (!holder.system) holder.system = std::make_shared<CupsPrintSystem>();
    return holder.system;
}

void use_print_system(std::shared_ptr<PrintSystem> system) {
    auto& holder = active();
    std::lock_guard lock(holder.mutex);
    holder.system = std::move(system);
}

}  // namespace tavoline
