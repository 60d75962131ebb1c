#pragma once
// GTK and WebKit objects belong to the thread that runs the GTK main loop; work that starts on a
// worker thread reaches them through here.

#include <functional>

namespace tavoline::desktop {

// Runs `task` on the main thread: at once when called there while the loop runs, otherwise from
// the main loop as soon as it is free.
void run_on_main_thread(std::function<void()> task);

bool on_main_thread();

}  // namespace tavoline::desktop
