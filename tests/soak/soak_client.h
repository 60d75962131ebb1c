#pragma once
// Commands sent to a running counter-bridge as JSON, with the one distinction a crash soak needs:
// whether an answer came back at all.

#include <cstdint>
#include <string>

#include "testing/bridge_process.h"
#include "wire/json_value.h"

namespace tavoline::soak {

using wire::Json;

struct Reply {
    bool answered = false;  // false: the connection ended without an answer (the program died)
    bool ok = false;
    Json value;       // the "ok" value
    std::string err;  // the refusal's message
};

class SoakClient {
  public:
    explicit SoakClient(std::uint16_t port) : port_(port) {}

    Reply call(const std::string& command, const Json& args = Json::object()) const {
        auto answer = testing::exchange(port_, testing::post(command, args.dump()));
        Reply reply;
        auto body = Json::parse(answer.body, nullptr, false);
        // A body cut off mid-way is the program dying while it answered: no answer either.
        if (answer.status == 0 || body.is_discarded()) return reply;
        reply.answered = true;
        if (body.is_object() && body.contains("ok")) {
            reply.ok = true;
            reply.value = body["ok"];
        } else if (body.is_object() && body.contains("err") && body["err"].is_string()) {
            reply.err = body["err"].get<std::string>();
        } else {
            reply.err = "unreadable answer: " + answer.body;
        }
        return reply;
    }

  private:
    std::uint16_t port_;
};

}  // namespace tavoline::soak
