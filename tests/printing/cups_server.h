#pragma once
// A private CUPS server for the printing tests: its own configuration folder and socket, never
// the machine's shared one, with queues that write each job's PDF to a file. Tests that need it
// skip with the reason when it cannot start.

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "testing/temp_folder.h"

#ifndef PRINTING_FIXTURES
#define PRINTING_FIXTURES "tests/printing/fixtures"
#endif

namespace tavoline::testing {

// The output of a shell command and its exit status.
struct CommandOutput {
    int status = -1;
    std::string text;
};

inline CommandOutput run_command(const std::string& command) {
    CommandOutput out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, n);
    out.status = pclose(pipe);
    return out;
}

class PrivateCupsServer {
  public:
    // Starts cupsd and adds the queues; `error()` says why when it could not.
    PrivateCupsServer() { start(); }
    ~PrivateCupsServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    const std::optional<std::string>& error() const { return error_; }
    std::string socket() const { return (root() / "cups.sock").string(); }
    std::filesystem::path output(const std::string& queue) const {
        return root() / "out" / (queue + ".pdf");
    }
    // An lp* command run against this server.
    CommandOutput admin(const std::string& command) const {
        return run_command("CUPS_SERVER='" + socket() + "' " + command);
    }
    // Adds a queue that writes its jobs to output(name).
    bool add_queue(const std::string& name) {
        auto added = admin("lpadmin -p '" + name + "' -E -v 'file://" + output(name).string() +
                           "' -P '" + (root() / "conf/pdf-sheet.ppd").string() + "'");
        if (added.status != 0) error_ = "lpadmin failed: " + added.text;
        return added.status == 0;
    }
    // Waits until the queue has no job left, at most 30 s.
    bool wait_until_idle(const std::string& queue) const {
        for (int i = 0; i < 300; ++i) {
            auto jobs = admin("lpstat -o '" + queue + "'");
            if (jobs.status == 0 && jobs.text.empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

  private:
    const std::filesystem::path& root() const { return folder_.path(); }

    void start() {
        if (run_command("command -v cupsd lpadmin").status != 0) {
            error_ = "cupsd or lpadmin is not installed (scripts/install-deps installs them)";
            return;
        }
        namespace fs = std::filesystem;
        for (const char* dir : {"conf", "spool", "cache", "state", "log", "out"}) {
            fs::create_directories(root() / dir);
        }
        // The queues' files are written by the server's unprivileged user.
        chmod(root().c_str(), 0755);
        chmod((root() / "out").c_str(), 0777);
        chmod((root() / "spool").c_str(), 0777);
        {
            std::ofstream conf(root() / "conf/cupsd.conf");
            conf << "Listen " << socket() << "\nLogLevel warn\nWebInterface No\n"
                 << "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                 << "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                 << "  </Limit>\n</Policy>\n";
            std::ofstream files(root() / "conf/cups-files.conf");
            files << "FileDevice Yes\nServerRoot " << (root() / "conf").string() << "\nRequestRoot "
                  << (root() / "spool").string() << "\nCacheDir " << (root() / "cache").string()
                  << "\nStateDir " << (root() / "state").string() << "\nTempDir "
                  << (root() / "spool").string() << "\nErrorLog "
                  << (root() / "log/error_log").string() << "\nAccessLog "
                  << (root() / "log/access_log").string() << "\nPageLog "
                  << (root() / "log/page_log").string() << "\n";
            if (geteuid() == 0) files << "User nobody\nGroup nogroup\nSystemGroup root\n";
        }
        {
            // The queues' driver names its pass-through filter by absolute path.
            std::ifstream in(std::string(PRINTING_FIXTURES) + "/pdf-sheet.ppd");
            std::string ppd((std::istreambuf_iterator<char>(in)), {});
            auto at = ppd.find("PASSTHROUGH");
            if (at != std::string::npos) {
                ppd.replace(at, 11, std::string(PRINTING_FIXTURES) + "/pdf-passthrough");
            }
            std::ofstream(root() / "conf/pdf-sheet.ppd") << ppd;
        }
        pid_t pid = fork();
        if (pid == 0) {
            std::string conf = (root() / "conf/cupsd.conf").string();
            std::string files = (root() / "conf/cups-files.conf").string();
            execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
            _exit(127);
        }
        pid_ = pid;
        for (int i = 0; i < 100; ++i) {
            if (admin("lpstat -r").text.find("is running") != std::string::npos) return;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::ifstream log(root() / "log/error_log");
        std::string text((std::istreambuf_iterator<char>(log)), {});
        error_ = "the private CUPS server did not start: " + text;
    }

    TempFolder folder_;
    pid_t pid_ = -1;
    std::optional<std::string> error_;
};

}  // namespace tavoline::testing
