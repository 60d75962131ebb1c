#pragma once
// Checks run in a forked child, so that what they do to their own process (a lower process,
// descriptor or memory limit, another umask, another user) never reaches the test binary.

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tavoline::testing {

// Runs `body` in a child and returns what it said went wrong: its own text, or how it died. An
// empty text means the body returned an empty text. `seconds` bounds a body that hangs.
inline std::string run_in_child(const std::function<std::string()>& body, unsigned seconds = 60) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe for the child";
    pid_t pid = ::fork();
    if (pid < 0) return "no child process";
    if (pid == 0) {
        ::close(channel[0]);
        ::alarm(seconds);
        std::string failure;
        try {
            failure = body();
        } catch (const std::exception& error) {
            failure = std::string("exception: ") + error.what();
        }
        for (std::size_t sent = 0; sent < failure.size();) {
            ssize_t n = ::write(channel[1], failure.data() + sent, failure.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
        return said + " (the child died of signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    if (WEXITSTATUS(status) != 0 && said.empty()) return "the child failed without a word";
    return said;
}

// The unprivileged account a child of the superuser switches to, so that a process limit holds
// for it (the superuser is exempt); none when there is no such account.
inline const passwd* unprivileged_account() {
    return ::getpwnam("nobody");
}

// Makes the calling (single-threaded) process that account. True when it now runs without the
// superuser's exemptions.
inline bool become_unprivileged() {
    if (::geteuid() != 0) return true;
    const passwd* account = unprivileged_account();
    if (!account) return false;
    return ::setgroups(0, nullptr) == 0 && ::setgid(account->pw_gid) == 0 &&
           ::setuid(account->pw_uid) == 0;
}

}  // namespace tavoline::testing
