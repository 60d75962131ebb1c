#pragma once
// The desktop's open, save and message dialogs. A caller on a worker thread hands the request to
// the main thread, where the dialog runs, and waits for the user's answer.

#include <gtk/gtk.h>

#include "platform/dialogs.h"

namespace tavoline::desktop {

class NativeDialogs final : public platform::DialogHost {
  public:
    // Main thread only; the dialogs are kept above this window.
    void set_parent(GtkWindow* window) { parent_ = window; }

    std::optional<std::string> open(const platform::OpenDialogOptions& options) override;
    std::optional<std::string> save(const platform::SaveDialogOptions& options) override;
    bool message(const platform::MessageDialogOptions& options) override;

  private:
    GtkWindow* parent_ = nullptr;
};

}  // namespace tavoline::desktop
