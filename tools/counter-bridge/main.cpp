// counter-bridge: the core and the embedded interface over HTTP on 127.0.0.1, for browser tests,
// benchmarks and scripted checks.
//
//   counter-bridge --data-dir DIR [--port N] [--clock RFC3339]
//
// --clock stands the core's clock still at that instant for the whole run, so tests on a generated
// history see the same shop day (and the same figures) whenever they run.
//
// GET /                  the embedded interface, with a script that points its command client here
// POST /invoke/<command> the JSON arguments object; answers {"ok": value} or {"err": "message"}
// POST /test/dialog      queues the answer of the next native dialog (a path, null, true or false)

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "app/command_table.h"
#include "app/startup.h"
#include "dispatch/dialogs.h"
#include "dispatch/host_call.h"
#include "http_server.h"
#include "platform/embedded_assets.h"
#include "support/clock.h"
#include "support/rfc3339_time.h"
#include "wire/json_writer.h"

namespace {

using namespace tavoline;
using counter_bridge::HttpRequest;
using counter_bridge::HttpResponse;

constexpr const char* kBridgeScriptPath = "/__counter-bridge.js";

constexpr const char* kBridgeScript = R"JS(
(function () {
  function invoke(command, args) {
    return fetch("/invoke/" + encodeURIComponent(command), {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(args === undefined ? {} : args),
    })
      .then(function (response) { return response.json(); })
      .then(function (reply) {
        if (Object.prototype.hasOwnProperty.call(reply, "ok")) return reply.ok;
        throw new Error(reply.err);
      });
  }
  Object.defineProperty(window, "__TAVOLINE__", {
    value: Object.freeze({ host: "counter-bridge", invoke: invoke }),
  });
})();
)JS";

// Dialog answers queued by the test; an empty queue answers as a cancelled dialog.
class QueuedDialogs : public DialogHost {
  public:
    void push(wire::Json answer) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
    std::optional<std::string> open(const OpenDialogOptions&) override { return path(); }
    std::optional<std::string> save(const SaveDialogOptions&) override { return path(); }
    bool message(const MessageDialogOptions&) override {
        auto answer = pop();
        return answer.is_boolean() && answer.get<bool>();
    }

  private:
    wire::Json pop() {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) return nullptr;
        wire::Json answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }
    std::optional<std::string> path() {
        auto answer = pop();
        if (answer.is_string()) return answer.get<std::string>();
        return std::nullopt;
    }
    std::mutex mutex_;
    std::deque<wire::Json> answers_;
};

HttpResponse json_response(const CommandReply& reply) {
    HttpResponse response;
    response.body = std::string(reply.ok ? "{\"ok\":" : "{\"err\":") + reply.json + "}";
    return response;
}

HttpResponse text_response(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.content_type = "text/plain; charset=utf-8";
    response.body = std::move(body);
    return response;
}

std::string path_of(const std::string& target) {
    auto query = target.find_first_of("?#");
    return query == std::string::npos ? target : target.substr(0, query);
}

HttpResponse serve_interface(const std::string& path) {
    if (path == kBridgeScriptPath) {
        HttpResponse response;
        response.content_type = "text/javascript; charset=utf-8";
        response.body = kBridgeScript;
        return response;
    }
    auto served = platform::serve_asset(platform::embedded_asset_table(), path);
    if (!served) return text_response(404, served.message());
    HttpResponse response;
    response.content_type = served->content_type;
    response.body = std::move(served->body);
    if (served->is_html) {
        response.headers["Content-Security-Policy"] = platform::content_security_policy();
        // The bridge script must run before the interface's module script.
        std::string tag = std::string("<script src=\"") + kBridgeScriptPath + "\"></script>";
        auto head = response.body.find("<head>");
        if (head != std::string::npos) {
            response.body.insert(head + 6, tag);
        } else {
            response.body.insert(0, tag);
        }
    }
    return response;
}

CommandReply invoke(CommandDispatcher& dispatcher, TaskRuntime& runtime, QueuedDialogs& dialogs,
                    const HttpRequest& request, const std::string& name) {
    auto type = request.headers.find("content-type");
    bool bytes = type != request.headers.end() &&
                 type->second.find("application/octet-stream") != std::string::npos;
    std::optional<std::string_view> arguments;
    // Read as sent, to its last byte: an empty body is no JSON and runs nothing, as in the window.
    if (!bytes) arguments = request.body;
    std::promise<CommandReply> promise;
    auto reply = promise.get_future();
    {
        // Calls are handed over one at a time, as the desktop host's main thread gives them.
        static std::mutex dispatch_order;
        std::lock_guard lock(dispatch_order);
        handle_host_call(dispatcher, runtime, dialogs, name, arguments,
                         [&promise](CommandReply answer) { promise.set_value(std::move(answer)); });
    }
    return reply.get();
}

[[noreturn]] void usage() {
    std::cerr << "usage: counter-bridge --data-dir DIR [--port N] [--clock RFC3339]\n";
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::string data_dir;
    long port = 0;
    std::optional<SystemTime> clock_at;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            data_dir = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) usage();
        } else if (arg == "--clock" && i + 1 < argc) {
            auto at = parse_rfc3339(argv[++i]);
            if (!at) usage();
            clock_at = *at;
        } else {
            usage();
        }
    }
    if (data_dir.empty()) usage();
    // Before anything reads the time; kept until the process ends.
    static std::optional<FixedClock> fixed_clock;
    if (clock_at) fixed_clock.emplace(*clock_at);

    static AppRegistry registry;
    static TaskRuntime runtime;
    static CommandDispatcher dispatcher(command_table(), registry, runtime);
    static QueuedDialogs dialogs;
    registry.manage(&dialogs);

    counter_bridge::HttpServer server(static_cast<std::uint16_t>(port));
    // As the desktop window does: the server answers at once, every command waits for the start.
    start_application(
        registry, runtime,
        [data_dir]() -> Result<std::filesystem::path> {
            std::error_code error;
            std::filesystem::path folder = std::filesystem::absolute(data_dir, error);
            if (error) return fail(error.message());
            return folder;
        },
        kBackupInterval);
    std::cout << "listening on http://127.0.0.1:" << server.port() << std::endl;

    server.serve([](const HttpRequest& request) -> HttpResponse {
        std::string path = path_of(request.target);
        if (request.method == "GET" || request.method == "HEAD") return serve_interface(path);
        if (request.method != "POST") return text_response(405, "Method Not Allowed");
        if (path.rfind("/invoke/", 0) == 0) {
            std::string name = platform::percent_decode(path.substr(8));
            return json_response(invoke(dispatcher, runtime, dialogs, request, name));
        }
        if (path == "/test/dialog") {
            auto answer = wire::parse_json(request.body);
            if (!answer) return text_response(400, "The dialog answer must be JSON.");
            dialogs.push(std::move(*answer));
            return json_response(CommandReply{true, "null"});
        }
        return text_response(404, "Not Found");
    });
}
