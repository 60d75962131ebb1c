#pragma once
// A small HTTP/1.1 server bound to 127.0.0.1 only: one thread per connection, one request per
// connection. Enough for browser tests and scripted checks; never shipped.
//
// It serves what it understands and refuses the rest: a body is taken only with Content-Length
// and run only when read whole; a request must arrive complete within a few seconds; at most
// `kMaxConnections` are served at once. Running out of threads or descriptors costs the affected
// connections, never the server.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "support/unique_fd.h"

namespace counter_bridge {

inline constexpr std::size_t kMaxConnections = 64;
inline constexpr std::chrono::seconds kRequestDeadline{5};

struct HttpRequest {
    std::string method;
    std::string target;                          // path and query as sent
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string content_type = "application/json";
    std::map<std::string, std::string> headers;
    std::string body;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
  public:
    // Binds 127.0.0.1:port (0 picks a free port). Exits the process with a message on failure.
    explicit HttpServer(std::uint16_t port);
    std::uint16_t port() const { return port_; }
    // Serves until the process ends.
    [[noreturn]] void serve(HttpHandler handler);

  private:
    void connection_ended();

    tavoline::UniqueFd listen_fd_;
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    // Signalled whenever a connection ends: a slot, and its descriptor, are free again.
    std::condition_variable connection_ended_;
    std::size_t connections_ = 0;  // guarded by mutex_
};

}  // namespace counter_bridge
