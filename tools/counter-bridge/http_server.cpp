/*
 * Serves plain HTTP on the loopback address, one request per connection, each on its own detached
 * thread, with at most kMaxConnections connections at once. serve accepts, and each thread runs
 * serve_connection. read_request gathers bytes through RequestBytes under one deadline, then
 * parse_head checks the head. A complete request goes to the handler; a refusal is answered with
 * plain text and the client's remaining input is drained. Every response closes the connection.
 * The count of live connections is shared between the accept loop and the threads under mutex_,
 * and connection_ended_ wakes the loop when one ends.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>

#include "support/unique_fd.h"

namespace counter_bridge {
namespace {

using tavoline::UniqueFd;
using Clock = std::chrono::steady_clock;

// The head bound covers the bytes up to and including the blank line. The body bound is checked
// against Content-Length before any body is read.
constexpr std::size_t kMaxHeader = 64 * 1024;
constexpr std::size_t kMaxBody = 64 * 1024 * 1024;
// After a refusal, what the client still sends is read and dropped for a moment, so that closing
// with unread data does not reset the connection before the client has read the refusal.
constexpr std::size_t kMaxDrain = 1024 * 1024;
// Draining stops at whichever comes first: this time or kMaxDrain bytes.
constexpr int kDrainMilliseconds = 1000;
// Ten seconds, zero microseconds, applied to each connection's sends.
constexpr timeval kSendTimeout{10, 0};

// A status not listed here is sent with the phrase "Error".
const char* reason_phrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        case 501:
            return "Not Implemented";
        default:
            return "Error";
    }
}

// send may write only part of the data, so the loop resumes at the first unsent byte. EINTR is
// retried. MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE. An error
// or a zero-byte send gives false.
bool send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The status line and headers go first. The body is sent only if the head went out whole.
// Content-Length is taken from the body's size, and the response's own headers follow the fixed
// ones.
void write_response(int fd, const HttpResponse& response) {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       reason_phrase(response.status) + "\r\n";
    head += "Content-Type: " + response.content_type + "\r\n";
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (send_all(fd, head)) send_all(fd, response.body);
}

// A refusal of the request itself, with a plain sentence.
struct Refusal {
    int status;
    const char* message;
};

// Bytes of one request as they arrive, all before one deadline.
class RequestBytes {
  public:
    // The deadline is set once here. Every receive call for the head and the body shares it, so a
    // slow client cannot extend it by sending a little at a time.
    explicit RequestBytes(int fd) : fd_(fd), deadline_(Clock::now() + kRequestDeadline) {}

    enum class Got { more, closed, timed_out };

    // Appends the bytes of one recv to `into`. The poll timeout is the remaining time, truncated
    // to milliseconds, plus one: 1.9 ms left polls for 2 ms. This keeps poll from returning just
    // short of the deadline. A timeout loops back to the deadline check. A recv of 0 means the
    // peer closed.
    Got receive(std::string& into) {
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
            if (left.count() <= 0) return Got::timed_out;
            pollfd ready{fd_, POLLIN, 0};
            int polled = ::poll(&ready, 1, static_cast<int>(left.count()) + 1);
            if (polled < 0 && errno == EINTR) continue;
            if (polled < 0) return Got::closed;
            if (polled == 0) continue;  // the deadline is checked above
            ssize_t n = ::recv(fd_, buffer_, sizeof buffer_, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return Got::closed;
            into.append(buffer_, static_cast<std::size_t>(n));
            return Got::more;
        }
    }

  private:
    int fd_;
    Clock::time_point deadline_;
    char buffer_[16384];
};

// Letters, digits and the listed symbols: the characters allowed in a method or a header name.
bool is_token_char(unsigned char c) {
    return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Removes only spaces and tabs from both ends. A value made only of blanks becomes empty.
std::string trim_blanks(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The request line and header fields; the body's length, or none when none was given.
std::optional<Refusal> parse_head(const std::string& head, HttpRequest& request,
                                  std::optional<std::size_t>& length) {
    // The request line is everything before the first CR LF, or the whole head when there is only
    // one line.
    std::size_t line_end = head.find("\r\n");
    std::string request_line = head.substr(0, line_end);
    auto first_space = request_line.find(' ');
    auto second_space =
        first_space == std::string::npos ? first_space : request_line.find(' ', first_space + 1);
    // Demands exactly two single spaces with something on each side. "GET / HTTP/1.1" passes. A
    // leading space, two spaces in a row, a missing part or a third space is refused.
    if (first_space == 0 || second_space == std::string::npos || second_space == first_space + 1 ||
        request_line.find(' ', second_space + 1) != std::string::npos) {
        return Refusal{400, "The request line is not \"METHOD target HTTP/1.1\"."};
    }
    request.method = request_line.substr(0, first_space);
    request.target = request_line.substr(first_space + 1, second_space - first_space - 1);
    std::string version = request_line.substr(second_space + 1);
    if (!std::all_of(request.method.begin(), request.method.end(),
                     [](unsigned char c) { return is_token_char(c); }) ||
        (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        return Refusal{400, "The request line is not \"METHOD target HTTP/1.1\"."};
    }

    // Each following line is split at its first colon. The name must be all token characters and
    // is lowercased, so later lookups and checks use lowercase names. The value loses its
    // surrounding blanks.
    std::size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
    while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(pos, end - pos);
        pos = end + 2;
        auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0 ||
            !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                         [](unsigned char c) { return is_token_char(c); })) {
            return Refusal{400, "A header line is not \"Name: value\"."};
        }
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string value = trim_blanks(line.substr(colon + 1));
        // Only Content-Length framing is read, so any Transfer-Encoding, whatever its value, is
        // refused.
        if (name == "transfer-encoding") {
            return Refusal{501,
                           "Transfer-Encoding is not supported; send the body with "
                           "Content-Length."};
        }
        if (name == "content-length") {
            if (length) return Refusal{400, "Content-Length is given more than once."};
            // At most 19 digits keeps std::stoull in range: 9999999999999999999 is below 2^64,
            // which is about 1.8e19.
            if (value.empty() || value.size() > 19 ||
                !std::all_of(value.begin(), value.end(),
                             [](unsigned char c) { return c >= '0' && c <= '9'; })) {
                return Refusal{400, "Content-Length is not a decimal number of bytes."};
            }
            length = static_cast<std::size_t>(std::stoull(value));
        }
        // A repeated header other than Content-Length keeps its last value.
        request.headers[name] = std::move(value);
    }
    // Requests other than POST may omit Content-Length and then get an empty body.
    if (length && *length > kMaxBody) return Refusal{413, "The body is larger than 64 MiB."};
    if (!length && request.method == "POST") {
        return Refusal{411, "A POST request needs Content-Length."};
    }
    return std::nullopt;
}

// The first line feed at or after `from` that does not end a CR LF pair.
bool has_bare_line_feed(const std::string& data, std::size_t from, std::size_t to) {
    // A "\n" at index `from` looks back at data[from-1], which the previous call covered. So a CR
    // LF split between two receives is still recognised. The i == 0 test keeps the look-back
    // inside the text.
    for (std::size_t i = from; i < to; ++i) {
        if (data[i] == '\n' && (i == 0 || data[i - 1] != '\r')) return true;
    }
    return false;
}

// The whole request, or the refusal to answer, or none when the client went away first.
struct ReadOutcome {
    bool complete = false;
    std::optional<Refusal> refusal;
};

// Collects bytes until the blank line that ends the head. `checked` marks the prefix already
// scanned for bare line feeds, so each byte is scanned once. Bytes received past the blank line
// begin the body, which is read until Content-Length bytes are present.
ReadOutcome read_request(int fd, HttpRequest& request) {
    RequestBytes bytes(fd);
    std::string data;
    std::size_t header_end = std::string::npos;
    std::size_t checked = 0;
    auto refuse = [](int status, const char* message) {
        return ReadOutcome{false, Refusal{status, message}};
    };
    auto timed_out = [&] { return refuse(408, "No complete request arrived in time."); };
    while (header_end == std::string::npos) {
        auto got = bytes.receive(data);
        if (got == RequestBytes::Got::timed_out) return timed_out();
        // The client left before a full head arrived. The empty outcome means nothing is written
        // back.
        if (got == RequestBytes::Got::closed) return {};
        header_end = data.find("\r\n\r\n");
        // head_size counts the four-byte terminator when it has been found.
        std::size_t head_size = header_end == std::string::npos ? data.size() : header_end + 4;
        if (has_bare_line_feed(data, checked, head_size)) {
            return refuse(400, "Header lines must end with CR LF.");
        }
        checked = head_size;
        // The size test runs even after the terminator is found, so a complete head over 64 KiB is
        // still refused. Until then, data may exceed the bound by at most one receive buffer.
        if (head_size > kMaxHeader) return refuse(400, "The request header is larger than 64 KiB.");
    }

    std::optional<std::size_t> length;
    if (auto refusal = parse_head(data.substr(0, header_end), request, length)) {
        return ReadOutcome{false, *refusal};
    }
    std::string body = data.substr(header_end + 4);
    data.clear();
    std::size_t wanted = length.value_or(0);
    while (body.size() < wanted) {
        auto got = bytes.receive(body);
        if (got == RequestBytes::Got::timed_out) return timed_out();
        if (got == RequestBytes::Got::closed) return {};  // a partial body runs nothing
    }
    // Bytes beyond Content-Length, such as a second request sent early, are dropped.
    body.resize(wanted);
    request.body = std::move(body);
    return ReadOutcome{true, std::nullopt};
}

// Closing the write side first lets the client see the end of the refusal. Input is then read and
// discarded until the time runs out, kMaxDrain bytes have been read, the client closes, or an
// error occurs.
void drain(int fd) {
    ::shutdown(fd, SHUT_WR);
    char buffer[16384];
    std::size_t drained = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(kDrainMilliseconds);
    while (drained < kMaxDrain) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        drained += static_cast<std::size_t>(n);
    }
}

// Only refusals are drained. After a handler's response, or when the client left, the connection
// is closed by the caller.
void serve_connection(int fd, const HttpHandler& handler) {
    // A client that stops reading must not hold the thread forever.
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
    HttpRequest request;
    ReadOutcome outcome = read_request(fd, request);
    if (outcome.complete) {
        write_response(fd, handler(request));
    } else if (outcome.refusal) {
        HttpResponse response;
        response.status = outcome.refusal->status;
        response.content_type = "text/plain; charset=utf-8";
        response.body = outcome.refusal->message;
        write_response(fd, response);
        drain(fd);
    }
}

// Out of descriptors or kernel memory: waiting, not retrying at once, until a connection ends or
// a moment has passed (the shortage may be another process's).
bool is_shortage(int error) {
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

}  // namespace

HttpServer::HttpServer(std::uint16_t port) {
    listen_fd_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int yes = 1;
    ::setsockopt(listen_fd_.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (!listen_fd_ ||
        ::bind(listen_fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_.get(), 64) != 0) {
        std::cerr << "counter-bridge: cannot listen on 127.0.0.1:" << port << ": "
                  << std::strerror(errno) << "\n";
        std::exit(1);
    }
    socklen_t size = sizeof address;
    ::getsockname(listen_fd_.get(), reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
}

// The count is lowered under the lock. Waiters are notified after the lock is released, so a woken
// accept loop can take the lock at once.
void HttpServer::connection_ended() {
    {
        std::lock_guard lock(mutex_);
        --connections_;
    }
    connection_ended_.notify_all();
}

// Waits until a slot is free, then accepts. EINTR and ECONNABORTED are retried at once. Other
// accept errors wait on the condition variable: 500 ms for a resource shortage, 100 ms otherwise,
// or until a connection ends.
void HttpServer::serve(HttpHandler handler) {
    for (;;) {
        {
            // Beyond the bound, clients wait in the listen queue.
            std::unique_lock lock(mutex_);
            connection_ended_.wait(lock, [&] { return connections_ < kMaxConnections; });
        }
        UniqueFd connection(::accept4(listen_fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection) {
            int error = errno;
            if (error == EINTR || error == ECONNABORTED) continue;
            std::unique_lock lock(mutex_);
            connection_ended_.wait_for(lock,
                                       std::chrono::milliseconds(is_shortage(error) ? 500 : 100));
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            // The slot is counted before the thread starts. Every path then gives it back exactly
            // once: at the thread's end or in the catch below.
            ++connections_;
        }
        try {
            // The descriptor moves into the lambda, so the thread owns it. It is closed before
            // connection_ended frees the slot, so a waiter woken after a descriptor shortage finds
            // one descriptor free.
            std::thread([this, fd = std::move(connection), &handler]() mutable {
                serve_connection(fd.get(), handler);
                fd.reset();
                connection_ended();
            }).detach();
        } catch (const std::system_error&) {
            // No thread for it (a process limit reached): this client is turned away, the server
            // goes on. The lambda that held the descriptor is gone, so it is closed already.
            connection_ended();
        }
    }
}

}  // namespace counter_bridge
