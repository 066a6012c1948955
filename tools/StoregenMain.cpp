// pexla-storegen: builds the enciphered puzzle store, and prints or times puzzles for the benchmarks.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/Sudoku_Tokens.h"
#include "platform/Settings.h"
#include "tools/BoardFile.h"
#include "tools/Generator.h"
#include "tools/MinimalSet.h"
#include "tools/Solver.h"
#include "tools/StoreFormat.h"

using namespace storegen;

namespace {

// Command-line front end: main parses the arguments into Options and hands them to one function
// per command, whose result becomes the exit code. Commands that encipher or decipher load the
// settings first; the others run without them. Results go to standard output or a file, while
// notes, rates and errors go to standard error, so output can be piped. A thrown exception ends
// the run with code 1, and a bad command line prints the usage and gives 2.
constexpr std::uint64_t kDefaultSeed = 2026;

constexpr const char* kUsage =
    "usage: pexla-storegen COMMAND [OPTIONS]\n"
    "  generate [--seed N] [--threads N] [--out DIR] [--plain DIR] [--settings FILE]\n"
    "           build the store and write it, enciphered under the setting encryptionKey, to DIR\n"
    "           (default: the source tree's data/puzzles); --plain also writes the plain boards to a\n"
    "           work folder for inspection\n"
    "  boards   [--settings FILE] [--out FILE]\n"
    "           decipher the store compiled into this build and print \"<list> <board>\" a line\n"
    "  solve    [--in FILE] [--count N]\n"
    "           solve the boards read from FILE or standard input (one a line, the first field of 81\n"
    "           characters, \".\" or \"0\" empty) with the exact solver; solutions, or with --count the\n"
    "           number of solutions up to N, to standard output, the rate to standard error\n"
    "  sample   [--seed N] [--count N] [--threads N]\n"
    "           make and grade COUNT candidates as the store generator does; the rate to standard error\n"
    "  minimal  [--seed N] [--count N] [--threads N] [--out FILE]\n"
    "           make COUNT minimal puzzles of at most 20 givens for the solver's benchmarks, one a line\n";

// Every option carries a value, kept as text under its name without the dashes. Names are not
// matched against the command, so one that a command never asks for has no effect.
struct Options {
    std::string command;
    std::map<std::string, std::string> values;

    std::optional<std::string> Get(const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // A number from 0 to max; counts and threads are ints, so they pass INT_MAX as max.
    long long Number(const std::string& name, long long fallback,
                     long long max = std::numeric_limits<long long>::max()) const {
        // An absent option returns the fallback as it is, without the range test below.
        const auto text = Get(name);
        if (!text)
            return fallback;
        long long value = 0;
        // Reading must stop exactly at the end of the text: "12x" leaves a rest, an empty text or
        // "+5" does not parse, and an overflowing number sets the error. "-1" parses but is
        // refused as negative, so seeds run from 0 to 2^63 - 1.
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (error != std::errc() || end != text->data() + text->size() || value < 0 || value > max)
            throw std::runtime_error("--" + name + " expects a number, not '" + *text + "'");
        return value;
    }
};

// Takes the arguments after the command in pairs. A name without a value, or a word without
// leading dashes where a name belongs, gives nullopt. A repeated option keeps its last value, and
// "--out --x" stores "--x" as the value of out.
std::optional<Options> Parse(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    Options options;
    options.command = argv[1];
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("--", 0) != 0 || i + 1 >= argc)
            return std::nullopt;
        options.values[name.substr(2)] = argv[i + 1];
    }
    return options;
}

// The deployment settings the game would read, plus --settings; the passphrase itself is never printed.
void LoadSettings(const Options& options) {
    const auto file = options.Get("settings");
    platform::Settings::Load(file ? std::optional<std::filesystem::path>(*file) : std::nullopt);
    // A user file can change the settings the cipher works under, so its path is reported when it
    // exists.
    if (const auto user = platform::Settings::UserSettingsFile(); user && std::filesystem::exists(*user))
        std::cerr << "storegen: note: " << user->string() << " overrides the defaults\n";
}

// The steady clock never goes back, so a change of the system time cannot distort a rate.
double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Items per second for the rate lines; 0 when no time was measured, where the quotient would not fit.
long long PerSecond(std::size_t items, double seconds) {
    // The fraction is dropped: 7 items in 2 seconds give 3.
    return seconds > 0 ? static_cast<long long>(static_cast<double>(items) / seconds) : 0;
}

// Passed as the maximum to Number, it keeps the later casts to int from losing anything.
constexpr long long kIntMax = std::numeric_limits<int>::max();

int Generate(const Options& options) {
    // Must come before WriteStore, which enciphers each board under the loaded settings.
    LoadSettings(options);
    const auto seed = static_cast<std::uint64_t>(options.Number("seed", kDefaultSeed));
    const int threads = static_cast<int>(options.Number("threads", Generator::DefaultThreads(), kIntMax));
    const std::filesystem::path out = options.Get("out").value_or(PEXLA_STORE_DIR);

    const auto start = std::chrono::steady_clock::now();
    const Store store = Generator::Generate(seed, threads, &std::cerr);
    std::cerr << "storegen: graded in " << Since(start) << " s\n";
    // Written before the store, so a failure here throws while the store's files are still
    // untouched.
    if (const auto plain = options.Get("plain")) {
        StoreFormat::WritePlain(store, *plain);
        std::cerr << "storegen: plain boards in " << *plain << "\n";
    }
    // The seed that made the puzzles also makes the tables, so one number reproduces both.
    StoreFormat::WriteStore(store, StoreFormat::MakeRelabelTables(seed), out);
    for (int t = 0; t < kTierCount; ++t) {
        // WriteStore has already thrown unless each tier has its full size, which is what lets
        // front and back be read here. The range shown is the first and last puzzle of the list,
        // not a computed minimum and maximum.
        const Measure low = store[t].front().rating.GetMeasure();
        const Measure high = store[t].back().rating.GetMeasure();
        std::cerr << "storegen: " << kTiers[t].listName << ": " << store[t].size() << " puzzles, "
                  << LevelName(static_cast<Level>(low.level)) << " x" << low.steps << " to "
                  << LevelName(static_cast<Level>(high.level)) << " x" << high.steps << "\n";
    }
    std::cerr << "storegen: store written to " << out.string() << "\n";
    return 0;
}

int Boards(const Options& options) {
    // ReadToken below deciphers, so the settings have to be in place first.
    LoadSettings(options);
    std::ofstream file;
    if (const auto path = options.Get("out")) {
        file.open(*path);
        if (!file)
            throw std::runtime_error("cannot write " + *path);
    }
    std::ostream& out = file.is_open() ? file : std::cout;
    using Difficulty = DifficultyMgr::Difficulty;
    // The order must follow kTiers, because the same index picks the difficulty here and the list
    // name printed with its boards.
    const Difficulty lists[kTierCount] = {Difficulty::EASY, Difficulty::NORMAL, Difficulty::HARD,
                                          Difficulty::VERY_HARD, Difficulty::MASTER};
    for (int t = 0; t < kTierCount; ++t) {
        for (int id = 0; id < Sudoku_Tokens::getTokenCount(lists[t]); ++id) {
            // Both halves are deciphered and checked although only the puzzle is printed, so a bad
            // solution also stops the run.
            const auto boards = StoreFormat::ReadToken(Sudoku_Tokens::GetToken(lists[t], id));
            out << kTiers[t].listName << ' ' << FormatGrid(boards.puzzle) << '\n';
        }
    }
    return 0;
}

// Solves the boards read, or with --count N counts each board's solutions up to N: one answer a line, in
// the order of the boards; a malformed line is reported with its number and the run goes on.
int Solve(const Options& options) {
    std::ifstream file;
    if (const auto path = options.Get("in")) {
        file.open(*path);
        if (!file)
            throw std::runtime_error("cannot read " + *path);
    }
    // Zero means solve. An explicit --count must be at least 1, so the two modes cannot be
    // confused.
    int limit = 0;
    if (const auto text = options.Get("count")) {
        limit = static_cast<int>(options.Number("count", 0, kIntMax));
        if (limit < 1)
            throw std::runtime_error("--count expects a number of at least 1, not '" + *text + "'");
    }
    // All input is read before the clock starts, which keeps slow input out of the rate.
    const std::vector<BoardFile::Line> lines = BoardFile::Read(file.is_open() ? file : std::cin, std::cerr);

    const auto start = std::chrono::steady_clock::now();
    std::string output;
    const BoardFile::Summary summary = BoardFile::Answer(lines, limit, &output);
    const double seconds = Since(start);
    // Printed after the time is taken, so writing the answers does not count either.
    std::cout << output;
    if (limit > 0)
        std::cerr << "storegen: counted the solutions of " << summary.boards << " boards up to " << limit;
    else
        std::cerr << "storegen: solved " << summary.boards - summary.unsolved << " of " << summary.boards;
    std::cerr << " in " << seconds << " s: " << PerSecond(summary.boards, seconds) << " puzzles/s";
    if (summary.malformed > 0)
        std::cerr << "; " << summary.malformed << " malformed line(s) skipped";
    std::cerr << "\n";
    // One unsolved board or malformed line is enough for exit code 1, even though the other
    // answers were printed.
    return summary.unsolved == 0 && summary.malformed == 0 ? 0 : 1;
}

int Sample(const Options& options) {
    const auto seed = static_cast<std::uint64_t>(options.Number("seed", kDefaultSeed));
    const int count = static_cast<int>(options.Number("count", 1000, kIntMax));
    // One thread by default, unlike generate and minimal, so the plain rate is that of a single
    // thread.
    const int threads = static_cast<int>(options.Number("threads", 1, kIntMax));
    const auto start = std::chrono::steady_clock::now();
    const auto batch = Generator::MakeBatch(seed, Stream::Minimal, 0, count, threads);
    const double seconds = Since(start);
    // An ordered map, so levels print in ascending number and those without a puzzle are left out.
    std::map<int, int> levels;
    for (const GradedPuzzle& p : batch)
        ++levels[static_cast<int>(p.rating.HardestLevel())];
    std::cerr << "storegen: made and graded " << count << " puzzles on " << threads << " thread(s) in "
              << seconds << " s: " << PerSecond(static_cast<std::size_t>(count), seconds) << " puzzles/s;";
    for (const auto& [level, n] : levels)
        std::cerr << ' ' << LevelName(static_cast<Level>(level)) << ' ' << n;
    std::cerr << '\n';
    return 0;
}

// The benchmarks' set of minimal puzzles: a function of the seed alone, whatever the threads.
int Minimal(const Options& options) {
    const auto seed = static_cast<std::uint64_t>(options.Number("seed", kDefaultSeed));
    const int count = static_cast<int>(options.Number("count", 2000, kIntMax));
    const int threads = static_cast<int>(options.Number("threads", Generator::DefaultThreads(), kIntMax));
    std::ofstream file;
    // Opened before the puzzles are made, so a path that cannot be written fails at once rather
    // than after the work.
    if (const auto path = options.Get("out")) {
        file.open(*path);
        if (!file)
            throw std::runtime_error("cannot write " + *path);
    }
    std::ostream& out = file.is_open() ? file : std::cout;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Grid> set = MinimalSet::Make(seed, count, threads);
    std::map<int, int> givens;
    for (const Grid& puzzle : set) {
        out << FormatGrid(puzzle) << '\n';
        ++givens[CountGivens(puzzle)];
    }
    // Buffered output may fail only when flushed, for example on a full disk. Testing the stream
    // without this could report success for an incomplete file.
    out.flush();
    if (!out)
        throw std::runtime_error("writing the puzzles failed");
    // The time is read after the flush, so it includes formatting and writing, unlike the one in
    // Sample.
    std::cerr << "storegen: made " << set.size() << " minimal puzzles in " << Since(start) << " s; givens:";
    for (const auto& [n, puzzles] : givens)
        std::cerr << ' ' << n << " x" << puzzles;
    std::cerr << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    // Covers every command, so errors in option values, files or tokens all end as one line on
    // standard error.
    try {
        if (options->command == "generate")
            return Generate(*options);
        if (options->command == "boards")
            return Boards(*options);
        if (options->command == "solve")
            return Solve(*options);
        if (options->command == "sample")
            return Sample(*options);
        if (options->command == "minimal")
            return Minimal(*options);
    } catch (const std::exception& e) {
        std::cerr << "storegen: " << e.what() << "\n";
        return 1;
    }
    // Reached only when no command name matched, since each branch above and the handler return.
    std::cerr << kUsage;
    return 2;
}
