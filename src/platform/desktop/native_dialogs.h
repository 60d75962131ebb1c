#pragma once
// The desktop's open, save and message dialogs. A caller on a worker thread hands the request to
// the main thread, where the dialog runs, and waits for the user's answer.

#include <gtk/gtk.h>

#include "dispatch/dialogs.h"

namespace tavoline::desktop {

class NativeDialogs final : public DialogHost {
  public:
    // Main thread only; the dialogs are kept above this window.
    void set_parent(GtkWindow* window) { parent_ = window; }

    std::optional<std::string> open(const OpenDialogOptions& options) override;
    std::optional<std::string> save(const SaveDialogOptions& options) override;
    bool message(const MessageDialogOptions& options) override;

  private:
    GtkWindow* parent_ = nullptr;
};

}  // namespace tavoline::desktop
