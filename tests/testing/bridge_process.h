/*
 * `BridgeProcess` forks, runs the COUNTER_BRIDGE program with --data-dir, and learns its port from
 * the first line the program writes to stdout; its destructor kills and reaps the child.
 * `connect_to` opens a loopback TCP connection, `exchange` sends raw bytes and collects the reply
 * until the peer closes or a deadline passes, and `post` builds an /invoke request. A port of 0
 * means startup was never seen, so callers check `port()` before exchanging.
 */
#pragma once
// counter-bridge as its own process on a private data folder, and raw HTTP exchanges with it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/unique_fd.h"

namespace tavoline::testing {

class BridgeProcess {
  public:
    // `before_exec` runs in the child just before counter-bridge starts (limits, another user).
    explicit BridgeProcess(
        const std::filesystem::path& data_dir, const std::function<void()>& before_exec = [] {}) {
        // The pipe carries the child's stdout. If it cannot be made, pid_ stays -1 and port_ stays
        // 0.
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        // In the child, stdout is redirected to the pipe and both pipe ends are closed before the
        // hook runs. _exit(127) is reached only if execl fails.
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            before_exec();
            ::execl(COUNTER_BRIDGE, COUNTER_BRIDGE, "--data-dir", data_dir.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        UniqueFd output(out[0]);
        std::string line;
        char c;
        pollfd ready{output.get(), POLLIN, 0};
        // Reads one byte at a time until a newline, end of file, or 60 seconds with nothing to
        // read, so the read stops exactly at the end of the first line.
        while (::poll(&ready, 1, 60000) > 0 && ::read(output.get(), &c, 1) == 1 && c != '\n') {
            line += c;
        }
        auto colon = line.rfind(':');
        if (line.rfind("listening on http://127.0.0.1:", 0) == 0 && colon != std::string::npos) {
            port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
        }
    }
    ~BridgeProcess() {
        // SIGKILL and then waitpid, so the child neither outlives the test nor stays a zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    BridgeProcess(const BridgeProcess&) = delete;
    BridgeProcess& operator=(const BridgeProcess&) = delete;

    pid_t pid() const { return pid_; }
    std::uint16_t port() const { return port_; }
    // WNOHANG returns 0 while the child runs; a call that sees it exited also reaps it, so later
    // calls return false.
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

    // A field of /proc/<pid>/status, such as "Threads".
    long status_field(const std::string& name) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            // stol skips the tab and stops at the first non-digit, so "Threads:\t5" gives 5. A
            // missing field gives -1.
            if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
        }
        return -1;
    }

    // User and system time spent so far, in clock ticks.
    long cpu_ticks() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // The command name in parentheses can contain spaces, so fields are counted from two
        // characters past the last ')', where field 3 (state) begins. Fields 14 and 15 are user
        // and system time.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int i = 3; fields >> field && i <= 15; ++i) {
            if (i == 14 || i == 15) ticks += std::stol(field);
        }
        return ticks;
    }

  private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
};

inline UniqueFd connect_to(std::uint16_t port) {
    // If socket fails, fd holds -1 and connect fails too, so the caller gets an empty UniqueFd.
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return UniqueFd();
    }
    return fd;
}

struct Exchange {
    // Status also stays 0 when the reply does not start with "HTTP/1.1 ".
    int status = 0;  // 0: closed without an answer
    std::string body;
};

// Sends the bytes as they are and reads the answer to its end. `then_close` ends the sending side
// after the bytes, as a client that gives up would.
inline Exchange exchange(std::uint16_t port, const std::string& bytes, bool then_close = false,
                         std::chrono::seconds wait = std::chrono::seconds(30)) {
    Exchange result;
    UniqueFd fd = connect_to(port);
    if (!fd) return result;
    // Loops because send can accept only part of the buffer. MSG_NOSIGNAL makes writing to a
    // closed peer return an error instead of raising SIGPIPE.
    for (std::size_t sent = 0; sent < bytes.size();) {
        ssize_t n = ::send(fd.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // refused before it read everything
        sent += static_cast<std::size_t>(n);
    }
    if (then_close) ::shutdown(fd.get(), SHUT_WR);
    std::string answer;
    char buffer[16384];
    auto deadline = std::chrono::steady_clock::now() + wait;
    // Each poll waits only for the time left until one shared deadline. The loop ends when the
    // peer closes, on an error, or at the deadline.
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd.get(), POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        ssize_t n = ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    // The three characters after "HTTP/1.1 " are the status code: "HTTP/1.1 404 Not Found" gives
    // 404. The body is everything after the first blank line.
    if (answer.rfind("HTTP/1.1 ", 0) == 0) result.status = std::stoi(answer.substr(9, 3));
    auto body = answer.find("\r\n\r\n");
    if (body != std::string::npos) result.body = answer.substr(body + 4);
    return result;
}

inline std::string post(const std::string& command, const std::string& body) {
    // Content-Length is the body's byte count, so multibyte UTF-8 is counted correctly.
    return "POST /invoke/" + command + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " +
           "application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace tavoline::testing
