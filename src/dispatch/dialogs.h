#pragma once
// Native file and message dialogs. The interface reaches them through the bridge names
// "dialog:open", "dialog:save" and "dialog:message", which every host routes before the command
// dispatcher; a command handler that needs one (the daily-report export) asks the host's
// `DialogHost` from its worker thread and waits for the answer.

#include <optional>
#include <string>
#include <vector>

#include "dispatch/command_call.h"
#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline {

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot
};

struct OpenDialogOptions {
    std::string title;
    std::vector<FileFilter> filters;
    bool directory = false;
    std::optional<std::string> default_path;
};

struct SaveDialogOptions {
    std::string title;
    std::vector<FileFilter> filters;
    std::optional<std::string> default_path;  // a file name, or a full path
};

struct MessageDialogOptions {
    std::string title;
    std::string message;
    std::string kind = "info";  // "info", "warning" or "error"
    std::string ok_label = "OK";
    std::optional<std::string> cancel_label;  // a second button makes it a question
};

class DialogHost {
  public:
    virtual ~DialogHost() = default;
    // The chosen path, or none when the user cancelled. May block the calling thread; never call
    // from the thread that runs the dialogs.
    virtual std::optional<std::string> open(const OpenDialogOptions& options) = 0;
    virtual std::optional<std::string> save(const SaveDialogOptions& options) = 0;
    // True when the user chose the OK button.
    virtual bool message(const MessageDialogOptions& options) = 0;
};

inline constexpr std::string_view kDialogPrefix = "dialog:";

bool is_dialog_call(std::string_view name);

// Reads a dialog call's arguments, asks the host and encodes the answer (a path or null for
// open and save, a boolean for message). Blocks until the user answers.
CommandReply answer_dialog_call(const CommandCall& call, DialogHost& host);

Result<OpenDialogOptions> read_open_options(const wire::Json& args);
Result<SaveDialogOptions> read_save_options(const wire::Json& args);
Result<MessageDialogOptions> read_message_options(const wire::Json& args);

}  // namespace tavoline
