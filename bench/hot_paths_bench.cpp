// The counter's hot paths and the owner's reports as whole commands (worker pool, session check,
// statements, reply text) on a copy of a generated file of one, three or five years: p50 and p95
// of each beside its goal and beside the same statements run bare on SQLite, and how long an
// order save made meanwhile waits while a report or a backup runs. Prints a Markdown section;
// `bench/write-readme` puts it into bench/README.md.
//
//   build/hot_paths_bench --years=5 --data=build/bench-data [--show-sql] [--only=TEXT]
//                         [--written-at-latest]
//
// The generated file is written at schema 11, as the earlier program left a shop's file, and the
// program upgrades a copy of it by a first start, timed, before anything else is measured; that
// upgraded file is kept beside it for later runs until the program's steps change (a run of the
// upgrade's row, or of every row, upgrades afresh). `--written-at-latest` generates at the latest
// step instead and measures no upgrade.
//
// The bare figure of a command is measured on its own statements: the command runs once more
// untimed while the statements its worker starts are recorded with their bound values, and those
// texts are then prepared and stepped, every row read, on a connection of their own to the same
// file. A write is recorded with its commit refused (SQLite rolls it back), so its statements up
// to the COMMIT are applied by the bare run instead.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/command_table.h"
#include "app/startup.h"
#include "bench/shop_history.h"
#include "bench/statement_capture.h"
#include "dispatch/dialogs.h"
#include "dispatch/dispatcher.h"
#include "session/session_checks.h"
#include "storage/schema_versions.h"
#include "storage/sqlite_connection.h"
#include "support/clock.h"
#include "wire/json_value.h"

namespace {

using namespace tavoline;
using wire::Json;
using Clock = std::chrono::steady_clock;

[[noreturn]] void fail_hard(const std::string& why) {
    std::fprintf(stderr, "hot_paths_bench: %s\n", why.c_str());
    std::exit(1);
}

double ms_since(Clock::time_point began) {
    return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

// A read-only connection of the bench's own to a file, or the end of the run.
std::unique_ptr<storage::Connection> open_read_only(const std::filesystem::path& file) {
    storage::ConnectionSettings settings;
    settings.path = file.string();
    settings.read_only = true;
    auto connection = storage::Connection::open(settings);
    if (!connection) fail_hard(connection.message());
    return std::move(*connection);
}

std::int64_t schema_version_of(const std::filesystem::path& file) {
    auto read = open_read_only(file)->query_integer("PRAGMA user_version");
    if (!read) fail_hard(read.message());
    return *read;
}

// The generated file as the earlier program leaves it, at schema 11, or with `at_latest` one
// written at the latest step. Never changed once written: every run upgrades or copies it.
std::filesystem::path generated_file(const std::filesystem::path& data, int years, bool at_latest) {
    auto folder = data / ("shop-" + std::to_string(years) + "y");
    auto path =
        folder / (at_latest ? "written-at-latest.db"
                            : "schema-" + std::to_string(bench::kOldestHistorySchema) + ".db");
    if (at_latest && std::filesystem::exists(path) &&
        schema_version_of(path) != storage::LATEST_SCHEMA_VERSION) {
        std::filesystem::remove(path);
    }
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directories(folder);
        auto partial = folder / "generating.db";
        std::filesystem::remove(partial);
        const std::int64_t step =
            at_latest ? storage::LATEST_SCHEMA_VERSION : bench::kOldestHistorySchema;
        std::fprintf(stderr, "Generating %d years of orders at schema %lld into %s ...\n", years,
                     static_cast<long long>(step), path.c_str());
        const auto began = Clock::now();
        auto counts = bench::generate_shop_history(partial, years, 20240101, step);
        if (!counts) fail_hard(counts.message());
        std::filesystem::rename(partial, path);
        std::fprintf(stderr,
                     "Generated in %.0f s: %lld orders, %lld lines, %lld pieces, %lld payments, "
                     "%lld print jobs, %lld audit rows\n",
                     ms_since(began) / 1000, static_cast<long long>(counts->orders),
                     static_cast<long long>(counts->lines), static_cast<long long>(counts->pieces),
                     static_cast<long long>(counts->payments),
                     static_cast<long long>(counts->print_jobs),
                     static_cast<long long>(counts->audit_rows));
    }
    return path;
}

// What the program's steps are: an upgraded file kept from a run with other steps is made again.
std::string steps_stamp() {
    std::uint64_t hash = 1469598103934665603ULL;
    for (const storage::MigrationStep& step : storage::MIGRATION_STEPS) {
        for (char c : std::to_string(step.version) + std::string(step.script)) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string read_text(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return "";
    char text[64] = {};
    std::size_t read = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    return std::string(text, read);
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        fail_hard("could not write " + path.string());
    }
    std::fclose(file);
}

// The file on the disk before anything is timed: its write-back would otherwise land in whichever
// rows run when the kernel gets to it.
void sync_file(const std::filesystem::path& file) {
    if (int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd < 0 || ::fsync(fd) != 0) {
        fail_hard("the copy of " + file.string() + " could not be synced");
    } else {
        ::close(fd);
    }
}

// The daily-report export's save dialog, answered at once with a file in the bench's folder.
class ChosenFile : public DialogHost {
  public:
    explicit ChosenFile(std::filesystem::path path) : path_(std::move(path)) {}
    std::optional<std::string> open(const OpenDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> save(const SaveDialogOptions&) override { return path_.string(); }
    bool message(const MessageDialogOptions&) override { return true; }

  private:
    std::filesystem::path path_;
};

struct Answer {
    CommandReply reply;
    double ms = 0;
    std::thread::id worker;  // the thread that ran the command and answered
};

class Counter {
  public:
    explicit Counter(const std::filesystem::path& folder)
        : dialogs_(std::filesystem::absolute(folder) / "daily-report.csv"),
          dispatcher_(command_table(), registry_, runtime_) {
        registry_.manage(&dialogs_);
        setup_application(registry_, folder, kBackupInterval);
    }

    Answer ask(const std::string& command, Json args) {
        std::promise<Answer> reply;
        const auto start = Clock::now();
        dispatcher_.dispatch_counter_command(
            {command, std::move(args), [&reply, start](CommandReply answer) {
                 reply.set_value({std::move(answer), ms_since(start), std::this_thread::get_id()});
             }});
        return reply.get_future().get();
    }

    // A command that must succeed; its reply, and how long it took in `ms`.
    Json call(const std::string& command, Json args, double* ms = nullptr) {
        Answer answer = ask(command, std::move(args));
        if (ms) *ms = answer.ms;
        if (!answer.reply.ok) fail_hard(command + " was refused: " + answer.reply.json);
        auto value = wire::parse_json(answer.reply.json);
        return value ? *value : Json();
    }

    CounterSession& session() { return *registry_.session(); }
    const DatabaseState& state() { return *registry_.state(); }

  private:
    AppRegistry registry_;
    TaskRuntime runtime_;
    ChosenFile dialogs_;
    CommandDispatcher dispatcher_;
};

// The deepest offset the paged lists accept; a deeper page is refused as out of range.
constexpr std::int64_t kDeepestOffset = 100000;

std::int64_t deepest_offset(std::int64_t rows, std::int64_t page) {
    return std::clamp<std::int64_t>(rows - page, 0, kDeepestOffset);
}

std::string of_rows(std::int64_t offset, std::int64_t rows) {
    return "offset " + std::to_string(offset) + " of " + std::to_string(rows);
}

double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

struct Figure {
    std::string what;
    std::string goal;
    std::vector<double> command;
    std::vector<double> bare;           // empty: no SQL, or not measured bare
    std::vector<double> saves_waiting;  // empty: no concurrent saves measured
};

// How many times a row runs: at least `fewest`, then until `most` or `budget` is used up.
struct Runs {
    int fewest = 5;
    int most = 100;
    double budget_ms = 6000;
};

enum class Kind { read, write };

// The statements the command's worker started during `ask`.
std::vector<std::string> recorded(Counter& counter, const std::string& command, const Json& args,
                                  Kind kind) {
    bench::StatementRecording recording(kind == Kind::write);
    Answer answer = counter.ask(command, args);
    if (kind == Kind::read && !answer.reply.ok) {
        fail_hard(command + " was refused while recorded: " + answer.reply.json);
    }
    auto statements = recording.statements_of(answer.worker);
    return kind == Kind::write ? bench::up_to_commit(statements) : statements;
}

class Bench {
  public:
    Bench(Counter& counter, bench::BareConnection& bare, bool show_sql, std::string only)
        : counter_(counter), bare_(bare), show_sql_(show_sql), only_(std::move(only)) {}

    // Whether a row is to be measured in this run (`--only` picks rows by a piece of their name).
    bool wanted(const std::string& what) const {
        return only_.empty() || what.find(only_) != std::string::npos;
    }

    // Times `command` with the arguments `args_for` gives each run, and the same statements
    // bare. A write's arguments must differ on every call (request keys); a read's statements
    // are recorded once for each distinct set of arguments.
    Figure measure(const std::string& what, const std::string& goal, const std::string& command,
                   const std::function<Json()>& args_for, Kind kind = Kind::read, Runs runs = {}) {
        Figure figure{what, goal, {}, {}, {}};
        if (!wanted(what)) return figure;
        double warm_ms = 0;
        counter_.call(command, args_for(), &warm_ms);
        if (warm_ms < 500) counter_.call(command, args_for());
        std::map<std::string, std::vector<std::string>> recorded_reads;
        const auto began = Clock::now();
        while (static_cast<int>(figure.command.size()) < runs.most &&
               (static_cast<int>(figure.command.size()) < runs.fewest ||
                ms_since(began) < runs.budget_ms)) {
            Json args = args_for();
            double ms = 0;
            counter_.call(command, args, &ms);
            figure.command.push_back(ms);
            std::vector<std::string> statements;
            if (kind == Kind::write) {
                statements = recorded(counter_, command, args_for(), kind);
            } else {
                auto [at, fresh] = recorded_reads.try_emplace(args.dump());
                if (fresh) at->second = recorded(counter_, command, args, kind);
                statements = at->second;
            }
            if (show_sql_ && figure.command.size() == 1) {
                std::fprintf(stderr, "  %s runs:\n", what.c_str());
                for (const auto& sql : statements) std::fprintf(stderr, "    %s\n", sql.c_str());
            }
            if (statements.empty()) continue;
            auto bare_ms = bare_.run(statements);
            if (!bare_ms) fail_hard(command + " bare: " + bare_ms.message());
            figure.bare.push_back(*bare_ms);
        }
        std::fprintf(stderr, "  %s: %zu runs\n", what.c_str(), figure.command.size());
        return figure;
    }

  private:
    Counter& counter_;
    bench::BareConnection& bare_;
    bool show_sql_;
    std::string only_;
};

Json order_draft(int lines) {
    Json items = Json::array();
    for (int i = 0; i < lines; ++i) {
        items.push_back({{"garmentId", "g-shirt"},
                         {"serviceId", i % 2 ? "svc-iron" : "svc-dry-clean"},
                         {"quantity", 1 + i % 3}});
    }
    return {{"customer", {{"name", "Bench Customer"}, {"phone", "98765 43210"}}}, {"items", items}};
}

struct Sample {
    std::vector<std::string> order_ids, bill_numbers, phones, names, tags, customer_ids;
    std::string last_day;  // the shop's last day of orders, "%Y-%m-%d"
};

// The shop's last day of orders, "%Y-%m-%d", of a file at any schema the generator writes.
std::string last_day_of(const std::filesystem::path& file) {
    auto last =
        open_read_only(file)->query("SELECT substr(MAX(received_at),1,10) AS d FROM orders");
    if (!last || last->empty() || !last->front().text("d")) fail_hard("no last day of orders");
    return *last->front().text("d");
}

Sample sample_of(const std::filesystem::path& file) {
    auto connection = open_read_only(file);
    auto rows = connection->query(
        "SELECT o.id,o.order_number,o.customer_phone,o.customer_name,o.customer_id,"
        "(SELECT p.short_id FROM order_pieces p WHERE p.order_id=o.id LIMIT 1) "
        "AS tag FROM orders o WHERE o.rowid % ((SELECT max(rowid) FROM orders) "
        "/ 64 + 1) = 0");
    if (!rows || rows->empty()) fail_hard("no orders in the generated file");
    Sample sample;
    for (const auto& row : *rows) {
        sample.order_ids.push_back(*row.text("id"));
        sample.bill_numbers.push_back(*row.text("order_number"));
        sample.phones.push_back(*row.text("customer_phone"));
        sample.names.push_back(*row.text("customer_name"));
        sample.tags.push_back(*row.text("tag"));
        sample.customer_ids.push_back(*row.text("customer_id"));
    }
    sample.last_day = last_day_of(file);
    return sample;
}

SystemTime noon_of(const std::string& day) {
    std::tm parts{};
    strptime((day + " 12:00:00").c_str(), "%Y-%m-%d %H:%M:%S", &parts);
    return SystemTime(std::chrono::seconds(timegm(&parts)));
}

// The copy's last backup is made recent, so that its start does not begin one: the measured
// backup is the one this bench asks for.
void mark_backup_recent(const std::filesystem::path& file, SystemTime now) {
    auto bare = bench::BareConnection::open(file);
    if (!bare) fail_hard(bare.message());
    auto marked =
        (*bare)->run({"INSERT INTO app_settings(key,value,updated_at) VALUES('backup_last_at','" +
                      rfc3339_utc(now) +
                      "',CURRENT_TIMESTAMP) ON CONFLICT(key) DO UPDATE SET value=excluded.value"});
    if (!marked) fail_hard(marked.message());
}

// Starts of the program in child processes, each to its first answer, before this process has
// threads of its own; the instance lock goes with each child.
std::vector<double> starts_in_children(const std::filesystem::path& folder, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) fail_hard("no pipe");
        pid_t child = fork();
        if (child < 0) fail_hard("no child");
        if (child == 0) {
            close(pipe_ends[0]);
            const auto began = Clock::now();
            Counter counter(folder);
            Answer answer = counter.ask("counter_bootstrap", Json::object());
            double ms = answer.reply.ok ? ms_since(began) : -1;
            (void)!write(pipe_ends[1], &ms, sizeof ms);
            _exit(0);
        }
        close(pipe_ends[1]);
        double ms = -1;
        if (read(pipe_ends[0], &ms, sizeof ms) != sizeof ms || ms < 0) {
            fail_hard("a start in a child failed");
        }
        close(pipe_ends[0]);
        waitpid(child, nullptr, 0);
        times.push_back(ms);
    }
    return times;
}

// A shop's first start on the file an earlier program left: the program prepares it (the copy set
// aside, the checks, the steps) and answers its first command, in a child process before this one
// has threads. How long to that answer, and to the end of the whole-file check it may leave to the
// background.
struct FirstStart {
    double first_answer_ms = 0;
    std::optional<double> check_ms;
};

FirstStart upgrade_by_first_start(const std::filesystem::path& folder) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) fail_hard("no pipe");
    pid_t child = fork();
    if (child < 0) fail_hard("no child");
    if (child == 0) {
        close(pipe_ends[0]);
        double times[2] = {-1, -1};
        const auto began = Clock::now();
        Counter counter(folder);
        Answer answer = counter.ask("counter_bootstrap", Json::object());
        if (answer.reply.ok && !counter.state().open_error()) {
            times[0] = ms_since(began);
            if (auto check = counter.state().background_check) {
                check->wait();
                times[1] = ms_since(began);
            }
        } else if (auto error = counter.state().open_error()) {
            std::fprintf(stderr, "hot_paths_bench: the upgrade failed: %s\n", error->c_str());
        }
        (void)!write(pipe_ends[1], times, sizeof times);
        _exit(0);
    }
    close(pipe_ends[1]);
    double times[2] = {-1, -1};
    if (read(pipe_ends[0], times, sizeof times) != sizeof times || times[0] < 0) {
        fail_hard("the first start on the older file failed");
    }
    close(pipe_ends[0]);
    waitpid(child, nullptr, 0);
    FirstStart start{times[0], {}};
    if (times[1] >= 0) start.check_ms = times[1];
    return start;
}

// The file every run copies: the generated one as the program upgraded it, kept beside it with
// the stamp of the steps that made it. It is upgraded again when the steps changed, or when the
// upgrade itself is to be measured.
std::pair<std::filesystem::path, std::optional<FirstStart>> upgraded_file(
    const std::filesystem::path& older, SystemTime now, bool measure) {
    const auto folder = older.parent_path();
    const auto current = folder / "laundry.db";
    const auto stamp = folder / "laundry.db.steps";
    if (!measure && std::filesystem::exists(current) && read_text(stamp) == steps_stamp()) {
        return {current, std::nullopt};
    }
    const auto upgrading = folder / "upgrading";
    std::filesystem::remove_all(upgrading);
    std::filesystem::remove(stamp);
    std::filesystem::remove(current);
    std::filesystem::create_directories(upgrading);
    std::fprintf(stderr, "Upgrading a copy of %s by a first start ...\n", older.c_str());
    std::filesystem::copy_file(older, upgrading / "laundry.db");
    mark_backup_recent(upgrading / "laundry.db", now);
    sync_file(upgrading / "laundry.db");
    FirstStart start = upgrade_by_first_start(upgrading);
    {
        // The child ended without closing: what its log holds goes into the file before it moves.
        storage::ConnectionSettings settings;
        settings.path = (upgrading / "laundry.db").string();
        auto connection = storage::Connection::open(settings);
        if (!connection) fail_hard(connection.message());
        if (auto folded = (*connection)->execute("PRAGMA wal_checkpoint(TRUNCATE)"); !folded) {
            fail_hard(folded.message());
        }
    }
    std::fprintf(stderr, "Upgraded: first answer after %.0f s\n", start.first_answer_ms / 1000);
    std::filesystem::rename(upgrading / "laundry.db", current);
    std::filesystem::remove_all(upgrading);  // the copy the upgrade set aside, the log's files
    write_text(stamp, steps_stamp());
    return {current, start};
}

// Saves made one after another, 10 ms apart, while `work` runs on another thread at least
// `work_runs` times (with `repeat`, again and again until the twentieth save is made: a fast report
// run only twice would be over before most of them): how much longer each took than an idle save's
// median.
std::vector<double> saves_waiting_during(Counter& counter, const std::function<void()>& work,
                                         int work_runs, bool repeat, double idle_save_ms,
                                         const Json& quote, int& key) {
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (true) {
            work();
            ++done;
            if (done >= work_runs && (!repeat || stop)) break;
        }
    });
    std::vector<double> waits;
    const auto began = Clock::now();
    while (done < work_runs || (waits.size() < 20 && ms_since(began) < 60000)) {
        Json input = order_draft(2);
        input["idempotencyKey"] = "bench-meanwhile-" + std::to_string(++key);
        input["reviewedQuote"] = quote;
        double ms = 0;
        counter.call("counter_save_order", {{"input", input}}, &ms);
        waits.push_back(std::max(0.0, ms - idle_save_ms));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop = true;
    worker.join();
    return waits;
}

std::string cell(const std::vector<double>& values, double q) {
    if (values.empty()) return "–";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", percentile(values, q));
    return text;
}

// The number of rows a paged list command holds, found by asking for pages of one row; past the
// deepest page a list serves it counts as many as it can reach.
std::int64_t rows_in(Counter& counter, const std::string& command, Json args) {
    auto filled = [&](std::int64_t offset) {
        if (offset > kDeepestOffset) return false;
        args["offset"] = offset;
        args["limit"] = 1;
        return !counter.call(command, args).empty();
    };
    if (!filled(0)) return 0;
    std::int64_t low = 0, high = 1;  // filled(low), and high is to be tried
    while (filled(high)) {
        low = high;
        high *= 2;
    }
    while (high - low > 1) {
        std::int64_t middle = low + (high - low) / 2;
        (filled(middle) ? low : high) = middle;
    }
    return high;
}

std::string first_word(const std::string& text) {
    return text.substr(0, text.find(' '));
}

}  // namespace

int main(int argc, char** argv) {
    tavoline::storage::configure_engine();
    int years = 5;
    std::filesystem::path data = "build/bench-data";
    bool show_sql = false;   // each row's recorded statements, to stderr
    std::string only;        // measure only the rows whose name holds this text
    bool at_latest = false;  // generate at the latest step and measure no upgrade
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--years=", 8) == 0) years = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--data=", 7) == 0) data = argv[i] + 7;
        if (std::strcmp(argv[i], "--show-sql") == 0) show_sql = true;
        if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
        if (std::strcmp(argv[i], "--written-at-latest") == 0) at_latest = true;
    }
    if (years < 1 || years > 10) fail_hard("--years takes 1 to 10");
    const auto generated = generated_file(data, years, at_latest);
    // The shop's clock stands at noon of its last day of orders, so the day's reports have a
    // day of orders to read.
    FixedClock clock(noon_of(last_day_of(generated)));
    const std::string upgrade_row = "upgrade of the generated file from schema " +
                                    std::to_string(bench::kOldestHistorySchema) + " to " +
                                    std::to_string(storage::LATEST_SCHEMA_VERSION) +
                                    ", a whole first start to its first answer (one run)";
    const bool measure_upgrade =
        !at_latest && (only.empty() || upgrade_row.find(only) != std::string::npos);
    std::optional<FirstStart> upgrade;
    std::filesystem::path source = generated;
    if (!at_latest) {
        std::tie(source, upgrade) = upgraded_file(generated, clock_now(), measure_upgrade);
    }
    // Saves and payments change the file: every run starts from a fresh copy.
    const auto folder = data / ("hot-paths-" + std::to_string(years) + "y");
    const auto file = folder / "laundry.db";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::fprintf(stderr, "Copying %s ...\n", source.c_str());
    std::filesystem::copy_file(source, file);
    sync_file(file);
    const Sample sample = sample_of(file);
    mark_backup_recent(file, clock_now());
    bench::install_statement_capture();

    std::vector<Figure> figures;
    if (upgrade) {
        figures.push_back({upgrade_row, "240000 ms", {upgrade->first_answer_ms}, {}, {}});
        if (upgrade->check_ms) {
            figures.push_back(
                {"the same first start to the end of the whole-file check it left "
                 "to the background (one run)",
                 "–",
                 {*upgrade->check_ms},
                 {},
                 {}});
        }
    }
    std::fprintf(stderr, "Starting the program ...\n");
    Figure start{"start to first answer (`counter_bootstrap` on an existing file)",
                 "1500 ms",
                 starts_in_children(folder, 5),
                 {},
                 {}};

    const auto began = Clock::now();
    std::optional<bench::StatementRecording> start_recording(std::in_place);
    Counter counter(folder);
    Answer first = counter.ask("counter_bootstrap", Json::object());
    if (!first.reply.ok) fail_hard("counter_bootstrap was refused: " + first.reply.json);
    start.command.push_back(ms_since(began));
    auto start_statements = start_recording->statements_of(std::this_thread::get_id());
    for (auto& sql : start_recording->statements_of(first.worker)) start_statements.push_back(sql);
    start_recording.reset();
    // The whole-file check the start leaves to the background, waited out before anything else
    // is measured so that it disturbs no other figure.
    std::optional<double> check_ms;
    if (auto check = counter.state().background_check) {
        check->wait();
        check_ms = ms_since(began);
    }

    auto bare = bench::BareConnection::open(file);
    if (!bare) fail_hard(bare.message());
    for (int i = 0; i < 5; ++i) {
        auto ms = (*bare)->run(start_statements);
        if (!ms) fail_hard("start bare: " + ms.message());
        start.bare.push_back(*ms);
    }
    figures.push_back(start);
    if (check_ms) {
        figures.push_back(
            {"whole-file check after a start (background, one run)", "–", {*check_ms}, {}, {}});
    }

    if (!set_counter_session(counter.session(), {"staff-admin", Role::admin})) {
        fail_hard("no administrator session");
    }
    Bench bench(counter, **bare, show_sql, only);
    std::mt19937 random(7);
    auto any = [&](const std::vector<std::string>& values) {
        return values[random() % values.size()];
    };

    std::fprintf(stderr, "Counter commands ...\n");
    for (int lines : {1, 20}) {
        Json draft = order_draft(lines);
        figures.push_back(bench.measure(
            "`counter_quote_order`, " + std::to_string(lines) + (lines == 1 ? " line" : " lines"),
            "3 ms", "counter_quote_order", [draft] {
                return Json{{"input", draft}};
            }));
    }
    const Json quote = counter.call("counter_quote_order", {{"input", order_draft(3)}});
    const Json quote_of_two = counter.call("counter_quote_order", {{"input", order_draft(2)}});
    int key = 0;
    auto new_order = [&] {
        Json input = order_draft(3);
        input["idempotencyKey"] = "bench-" + std::to_string(++key);
        input["reviewedQuote"] = quote;
        return Json{{"input", input}};
    };
    // Always measured: every save's wait below is counted from an idle save's median.
    Bench every_row(counter, **bare, show_sql, "");
    figures.push_back(every_row.measure("`counter_save_order`, 3 lines", "15 ms",
                                        "counter_save_order", new_order, Kind::write));
    const double idle_save_ms = percentile(figures.back().command, 0.5);
    std::vector<std::string> saved;
    for (int i = 0; i < 50; ++i) {
        saved.push_back(counter.call("counter_save_order", new_order())["orderId"]);
    }
    figures.push_back(bench.measure("`counter_get_order`", "5 ms", "counter_get_order", [&] {
        return Json{{"orderId", any(sample.order_ids)}};
    }));
    std::size_t paid = 0;
    figures.push_back(bench.measure(
        "`counter_record_payment`", "15 ms", "counter_record_payment",
        [&] {
            ++paid;
            return Json{{"orderId", saved[paid % saved.size()]},
                        {"input",
                         {{"amountMinor", 100},
                          {"method", "cash"},
                          {"idempotencyKey", "bench-pay-" + std::to_string(paid)}}}};
        },
        Kind::write));

    auto search = [](std::string text, std::int64_t offset, Json filter) {
        return Json{{"query", std::move(text)},
                    {"offset", offset},
                    {"limit", 50},
                    {"filter", std::move(filter)}};
    };
    struct TextSearch {
        const char* what;
        const std::vector<std::string>* values;
    };
    for (const TextSearch& text :
         {TextSearch{"a bill number", &sample.bill_numbers}, TextSearch{"a phone", &sample.phones},
          TextSearch{"a name", &sample.names}, TextSearch{"a tag", &sample.tags}}) {
        figures.push_back(bench.measure(
            std::string("`counter_search_orders`, ") + text.what, "30 ms", "counter_search_orders",
            [&, text] { return search(any(*text.values), 0, nullptr); }));
    }
    // The deepest page of a text that matches many orders: a first name alone.
    {
        const std::string name = first_word(sample.names.front());
        const std::int64_t matches =
            rows_in(counter, "counter_search_orders", search(name, 0, nullptr));
        const std::int64_t offset = deepest_offset(matches, 50);
        figures.push_back(bench.measure("`counter_search_orders`, a first name, deepest page (" +
                                            of_rows(offset, matches) + ")",
                                        "30 ms", "counter_search_orders",
                                        [&] { return search(name, offset, nullptr); }));
        // The same name within the open and the collected orders, as the counter's tabs search.
        for (const std::string filter : {"open", "collected"}) {
            const std::int64_t within =
                rows_in(counter, "counter_search_orders", search(name, 0, filter));
            for (bool deepest : {false, true}) {
                const std::int64_t at = deepest ? deepest_offset(within, 50) : 0;
                figures.push_back(bench.measure(
                    "`counter_search_orders`, a first name, " + filter +
                        (deepest ? ", deepest page (" : ", first page (") + of_rows(at, within) +
                        ")",
                    "30 ms", "counter_search_orders",
                    [&search, name, at, filter] { return search(name, at, filter); }));
            }
        }
    }
    const Json counts = counter.call("counter_order_queue_counts", Json::object());
    // The filter word and the member of the counts that says how many orders it holds.
    const std::pair<const char*, const char*> filters[] = {
        {"all", "all"},         {"open", "open"},
        {"ready", "ready"},     {"balance_due", "balanceDue"},
        {"overdue", "overdue"}, {"in_process", "inProcess"},
        {"today", "today"},     {"collected", "collected"}};
    for (const auto& [word, member] : filters) {
        const std::string filter = word;
        const std::int64_t total = counts.value(member, std::int64_t{0});
        for (bool deepest : {false, true}) {
            const std::int64_t offset = deepest ? deepest_offset(total, 50) : 0;
            figures.push_back(
                bench.measure("`counter_search_orders`, empty text, " + filter +
                                  (deepest ? ", deepest page (" : ", first page (") +
                                  of_rows(offset, total) + ")",
                              "30 ms", "counter_search_orders",
                              [&search, filter, offset] { return search("", offset, filter); },
                              Kind::read, {3, 30, 4000}));
        }
    }
    figures.push_back(bench.measure("`counter_order_queue_counts`", "30 ms",
                                    "counter_order_queue_counts", [] { return Json::object(); }));
    {
        const Json list{{"search", ""}, {"offset", 0}, {"limit", 50}};
        const std::int64_t customers = rows_in(counter, "counter_list_customers", list);
        for (bool deepest : {false, true}) {
            Json page = list;
            const std::int64_t offset = deepest ? deepest_offset(customers, 50) : 0;
            page["offset"] = offset;
            figures.push_back(bench.measure(std::string("`counter_list_customers`, ") +
                                                (deepest ? "deepest page (" : "first page (") +
                                                of_rows(offset, customers) + ")",
                                            "30 ms", "counter_list_customers",
                                            [page] { return page; }));
        }
    }

    // What the other screens read when they open, and the lookups the counter makes as one types.
    std::fprintf(stderr, "Screens ...\n");
    {
        const std::string first_name = first_word(sample.names.front());
        for (const auto& [what, text] :
             {std::pair<std::string, std::string>{"a first name", first_name},
              {"a name nobody has", "Zebulon"}}) {
            figures.push_back(bench.measure(
                "`counter_list_customers`, " + what + ", first page of 100 (the Customers page)",
                "30 ms", "counter_list_customers", [text] {
                    return Json{{"search", text}, {"offset", 0}, {"limit", 100}};
                }));
            figures.push_back(bench.measure("`counter_search_customers`, " + what, "30 ms",
                                            "counter_search_customers", [text] {
                                                return Json{{"query", text}};
                                            }));
        }
    }
    {
        struct Read {
            std::string what;
            std::string goal;
            std::string command;
            std::function<Json()> args;
        };
        auto an_order = [&] { return Json{{"orderId", any(sample.order_ids)}}; };
        auto nothing = [] { return Json::object(); };
        const std::string month_start = sample.last_day.substr(0, 8) + "01";
        const std::vector<Read> reads = {
            {"`counter_get_customer`", "30 ms", "counter_get_customer",
             [&] {
                 return Json{{"customerId", any(sample.customer_ids)}};
             }},
            {"`counter_get_order_pieces`", "5 ms", "counter_get_order_pieces", an_order},
            {"`counter_preview_order_bill`", "10 ms", "counter_preview_order_bill", an_order},
            {"`counter_preview_draft_bill`, 3 lines", "10 ms", "counter_preview_draft_bill",
             [] {
                 return Json{{"input", order_draft(3)}};
             }},
            {"`counter_list_print_jobs`, an order", "30 ms", "counter_list_print_jobs", an_order},
            {"`counter_get_catalogue` (the rate card)", "30 ms", "counter_get_catalogue", nothing},
            {"`counter_list_discounts`", "30 ms", "counter_list_discounts", nothing},
            {"`counter_get_shop_settings`", "5 ms", "counter_get_shop_settings", nothing},
            {"`counter_get_printer_profiles`", "5 ms", "counter_get_printer_profiles", nothing},
            {"`counter_list_staff`", "30 ms", "counter_list_staff", nothing},
            {"`counter_list_expenses`, this month (the Expenses page)", "30 ms",
             "counter_list_expenses",
             [&] {
                 return Json{{"filter", {{"from", month_start}, {"to", sample.last_day}}}};
             }},
            {"`counter_list_machines`", "30 ms", "counter_list_machines", nothing},
            {"`counter_list_inventory`", "30 ms", "counter_list_inventory", nothing},
            {"`counter_backup_settings` (the backups list)", "30 ms", "counter_backup_settings",
             nothing},
        };
        for (const Read& read : reads) {
            figures.push_back(bench.measure(read.what, read.goal, read.command, read.args));
        }
    }

    // The reports at their widest range and deepest page, and the administrator's lists that
    // read the whole history, each with the saves made meanwhile.
    std::fprintf(stderr, "Reports ...\n");
    auto between = [](std::string from, std::string to) {
        return Json{{"from", std::move(from)}, {"to", std::move(to)}};
    };
    const Json ten_years = between("2016-01-01T00:00", "2025-12-31T00:00");
    const Json last_year = between(std::to_string(std::stoi(sample.last_day.substr(0, 4)) - 1) +
                                       sample.last_day.substr(4) + "T00:00",
                                   sample.last_day + "T00:00");
    // The deepest page of a sales list, and the row's words for it.
    auto deepest_of = [&](const std::string& command, const std::string& what) {
        Json page{{"filter", ten_years}, {"offset", 0}, {"limit", 25}};
        const std::int64_t total = counter.call(command, page).value("total", std::int64_t{0});
        page["offset"] = deepest_offset(total, 25);
        return std::pair{what + " (" + of_rows(page["offset"], total) + ")", page};
    };
    const auto deepest_orders =
        deepest_of("counter_sales_orders", "`counter_sales_orders`, ten years, deepest page");
    const auto deepest_transactions = deepest_of(
        "counter_sales_transactions", "`counter_sales_transactions`, ten years, deepest page");
    struct Report {
        std::string what;
        std::string goal;
        std::string command;
        Json args;
    };
    const std::vector<Report> reports = {
        {"`counter_dashboard_overview`", "150 ms", "counter_dashboard_overview", Json::object()},
        {"`counter_sales_summary`, one year",
         "250 ms",
         "counter_sales_summary",
         {{"filter", last_year}}},
        {"`counter_sales_summary`, ten years",
         "250 ms",
         "counter_sales_summary",
         {{"filter", ten_years}}},
        {"`counter_daily_report`", "20 ms", "counter_daily_report", Json::object()},
        {"`counter_export_daily_report_csv`", "–", "counter_export_daily_report_csv",
         Json::object()},
        {"`counter_sales_orders`, ten years, first page",
         "50 ms",
         "counter_sales_orders",
         {{"filter", ten_years}, {"offset", 0}, {"limit", 25}}},
        {deepest_orders.first, "50 ms", "counter_sales_orders", deepest_orders.second},
        {deepest_transactions.first, "50 ms", "counter_sales_transactions",
         deepest_transactions.second},
        {"`counter_sales_series`, one year by day",
         "250 ms",
         "counter_sales_series",
         {{"filter", last_year}, {"bucket", "day"}}},
        {"`counter_sales_series`, ten years by month",
         "250 ms",
         "counter_sales_series",
         {{"filter", ten_years}, {"bucket", "month"}}},
        {"`counter_sales_staff_options`", "30 ms", "counter_sales_staff_options", Json::object()},
        {"`counter_list_print_jobs`, no order (the Print queue page)",
         "30 ms",
         "counter_list_print_jobs",
         {{"orderId", nullptr}}},
        {"`counter_list_trash_requests` (above the orders list for an administrator)", "30 ms",
         "counter_list_trash_requests", Json::object()},
        {"`counter_list_trashed_orders` (the Trash page)", "30 ms", "counter_list_trashed_orders",
         Json::object()},
    };
    // Every report is timed before any save is made beside one: those saves (and the backup's
    // below) all land on the shop's day, and a day's reports would read them.
    const std::size_t first_report = figures.size();
    for (const Report& report : reports) {
        figures.push_back(bench.measure(report.what, report.goal, report.command,
                                        [&] { return report.args; }, Kind::read, {3, 20, 8000}));
    }
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const Report& report = reports[i];
        if (!bench.wanted(report.what)) continue;
        figures[first_report + i].saves_waiting = saves_waiting_during(
            counter, [&] { counter.call(report.command, report.args); }, 2, true, idle_save_ms,
            quote_of_two, key);
    }

    // The same stream of saves with nothing else running: what the disk alone makes a save wait,
    // the floor under every row's waits.
    if (Figure alone{"saves 10 ms apart for 30 s with nothing else running", "–", {}, {}, {}};
        bench.wanted(alone.what)) {
        std::fprintf(stderr, "Saves alone ...\n");
        alone.saves_waiting = saves_waiting_during(
            counter, [] { std::this_thread::sleep_for(std::chrono::seconds(30)); }, 1, false,
            idle_save_ms, quote_of_two, key);
        figures.push_back(alone);
    }

    // A backup beside a stream of saves; its statements are recorded as it runs (a backup is
    // too long to run twice for that). Where it copies with `VACUUM INTO`, the copy it made is
    // removed before the bare run makes it again.
    if (Figure backup{"`counter_backup_now` (one run)", "–", {}, {}, {}};
        bench.wanted(backup.what)) {
        std::fprintf(stderr, "Backup ...\n");
        std::vector<std::string> statements;
        std::thread::id worker;
        {
            bench::StatementRecording recording;
            backup.saves_waiting = saves_waiting_during(
                counter,
                [&] {
                    Answer answer = counter.ask("counter_backup_now", Json::object());
                    if (!answer.reply.ok) fail_hard("backup refused: " + answer.reply.json);
                    backup.command.push_back(answer.ms);
                    worker = answer.worker;
                },
                1, false, idle_save_ms, quote_of_two, key);
            statements = recording.statements_of(worker);
        }
        std::vector<std::filesystem::path> copies;
        for (const auto& sql : statements) {
            const std::string vacuum = "VACUUM INTO '";
            if (sql.rfind(vacuum, 0) == 0) {
                copies.emplace_back(sql.substr(vacuum.size(), sql.rfind('\'') - vacuum.size()));
            }
        }
        // A copy made by the engine's backup steps runs no statement that could be replayed.
        if (!copies.empty()) {
            for (const auto& copy : copies) std::filesystem::remove(copy);
            auto ms = (*bare)->run(statements);
            if (!ms) fail_hard("backup bare: " + ms.message());
            for (const auto& copy : copies) std::filesystem::remove(copy);
            backup.bare.push_back(*ms);
        }
        figures.push_back(backup);
    }

    std::printf(
        "| On %d year%s of orders | p50 ms | p95 ms | bare SQL p50 | bare SQL p95 | goal "
        "| a save meanwhile waits, p95 / max ms |\n",
        years, years == 1 ? "" : "s");
    std::printf("| --- | ---: | ---: | ---: | ---: | ---: | ---: |\n");
    for (const auto& figure : figures) {
        if (figure.command.empty() && figure.saves_waiting.empty()) continue;  // `--only`
        std::string waits = figure.saves_waiting.empty()
                                ? "–"
                                : cell(figure.saves_waiting, 0.95) + " / " +
                                      cell(figure.saves_waiting, 1.0) + " (goal 20)";
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", figure.what.c_str(),
                    cell(figure.command, 0.5).c_str(), cell(figure.command, 0.95).c_str(),
                    cell(figure.bare, 0.5).c_str(), cell(figure.bare, 0.95).c_str(),
                    figure.goal.c_str(), waits.c_str());
    }
    std::printf(
        "\nAn idle `counter_save_order` took %.2f ms (p50) in this run; a save's wait is "
        "how much longer it took.\n",
        idle_save_ms);
    bare->reset();
    std::fflush(stdout);
    // The program's threads and instance lock go with the process; the copy is removed first.
    std::filesystem::remove_all(folder);
    std::_Exit(0);
}
