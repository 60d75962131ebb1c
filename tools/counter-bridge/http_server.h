#pragma once
// A small HTTP/1.1 server bound to 127.0.0.1 only: one thread per connection, one request per
// connection. Enough for browser tests and scripted checks; never shipped.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace counter_bridge {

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
    int listen_fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace counter_bridge
