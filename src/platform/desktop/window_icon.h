#pragma once
// The program icon, carried inside the program, as every window's default icon.

namespace tavoline::desktop {

void set_default_window_icon();

}  // namespace tavoline::desktop
