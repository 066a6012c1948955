// The command line as a new user meets it: options parsed and refused with a reason, and the built game
// run as a subprocess: no display, broken settings, an unusable data folder, a windowed run that ends
// after its frames, and a screenshot taken with no display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "tests/fixtures/TestEnvironment.h"

extern char** environ;

namespace {

struct RunResult {
    int status = -1;     // Exit status; -1 when killed at the deadline.
    std::string output;  // stdout and stderr together.
};

// Runs the game with the arguments and the environment changed as given (an empty value unsets), and
// waits at most `seconds`.
RunResult RunGame(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                  int seconds = 60) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // SDL's system libraries leave allocations behind when SDL_Quit unloads them; the game's own leaks are
    // the in-process tests' business.
    vars["ASAN_OPTIONS"] = "detect_leaks=0";
    for (const auto& [key, value] : env) {
        if (value.empty()) {
            vars.erase(key);
        } else {
            vars[key] = value;
        }
    }
    std::vector<std::string> envText;
    for (const auto& [key, value] : vars)
        envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText{PEXLA_BINARY};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buffer[4096];
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return result;
}

std::string DataDirArg() {
    return (pexla_test::DataDir() / "game").string();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// No display and no driver asked for.
const std::map<std::string, std::string> kNoDisplay = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};

TEST(LaunchOptions, ParsesAndRefusesWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // Empty: accepted.
    };
    const std::vector<Case> cases = {
        {{"--headless", "--frames", "3"}, ""},
        {{"--screenshot", "shot.png", "--frames", "10"}, ""},
        {{"--frames", "-1"}, "--frames needs a whole number of at least 0, not '-1'"},
        {{"--screenshot"}, "option --screenshot needs a value"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot draws frames"},
        {{"--bogus"}, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = LaunchOptions::Parse(c.args, &error);
        if (c.error.empty()) {
            EXPECT_TRUE(options.has_value()) << error;
        } else {
            EXPECT_FALSE(options.has_value());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // A window runs until closed unless frames are given; a headless run has its default.
    EXPECT_FALSE(LaunchOptions::Parse({}, nullptr)->frames.has_value());
    EXPECT_EQ(LaunchOptions::Parse({"--frames", "7"}, nullptr)->frames, 7);
}

TEST(CommandLine, NoDisplaySaysToRunHeadless) {
    const RunResult r = RunGame({"--data-dir", DataDirArg()}, kNoDisplay, 30);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("no display: run with --headless"), std::string::npos) << r.output;
}

TEST(CommandLine, WindowedRunEndsAfterItsFrames) {
    // The offscreen driver asked for by name is taken: the run is what the frames say, not forever.
    auto env = kNoDisplay;
    env["SDL_VIDEODRIVER"] = "offscreen";
    env["SDL_AUDIODRIVER"] = "dummy";
    const RunResult r = RunGame({"--data-dir", DataDirArg(), "--frames", "5"}, env, 60);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(CommandLine, ScreenshotNeedsNoDisplay) {
    const std::filesystem::path shot = pexla_test::DataDir() / "shot.png";
    const RunResult r =
        RunGame({"--data-dir", DataDirArg(), "--screenshot", shot.string(), "--frames", "3"}, kNoDisplay);
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(shot, std::ios::binary);
    std::string magic(8, '\0');
    in.read(magic.data(), 8);
    EXPECT_EQ(magic, std::string("\x89PNG\r\n\x1a\n", 8));

    const RunResult bad =
        RunGame({"--data-dir", DataDirArg(), "--screenshot", "/proc/none/shot.png"}, kNoDisplay);
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_NE(bad.output.find("cannot save the screenshot"), std::string::npos) << bad.output;
}

// The window's libraries cost a headless run most of its start-up: only a window run loads them.
TEST(CommandLine, AHeadlessRunLoadsNoWindowLibrary) {
    const RunResult r = RunGame({"--headless"}, {{"LD_TRACE_LOADED_OBJECTS", "1"}});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("libc.so"), std::string::npos) << r.output;  // The loader listed what it binds.
    for (const char* library : {"libSDL2", "libSDL2_ttf", "libSDL2_image", "libSDL2_mixer", "libfreetype"})
        EXPECT_EQ(r.output.find(library), std::string::npos) << library << " in\n" << r.output;
}

TEST(CommandLine, ExplicitSettingsThatCannotBeTakenStopTheRun) {
    const std::filesystem::path broken = pexla_test::DataDir() / "broken.json";
    WriteFile(broken, "{\n  \"serverHost\": \"a\",\n  oops\n}\n");
    const std::filesystem::path array = pexla_test::DataDir() / "array.json";
    WriteFile(array, "[1, 2]\n");
    const std::filesystem::path huge = pexla_test::DataDir() / "huge.json";
    WriteFile(huge, "{\"a\":1e400}\n");
    struct Case {
        std::string file;
        std::string message;
    };
    const std::vector<Case> cases = {
        {(pexla_test::DataDir() / "missing.json").string(), "cannot read"},
        {broken.string(), "line 3, column 3"},
        {array.string(), "is not a JSON object"},
        {huge.string(), "is not valid JSON"},  // Beyond a double: refused, not an uncaught throw.
    };
    for (const Case& c : cases) {
        const RunResult r =
            RunGame({"--headless", "--frames", "1", "--data-dir", DataDirArg(), "--settings", c.file}, {});
        EXPECT_EQ(r.status, 2) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(CommandLine, BrokenUserSettingsWarnAndTheRunGoesOn) {
    const std::filesystem::path config = pexla_test::DataDir() / "config";
    WriteFile(config / "pexla" / "settings.json", "{ \"probeUrl\": ");
    const RunResult r = RunGame({"--headless", "--frames", "1", "--data-dir", DataDirArg()},
                                {{"XDG_CONFIG_HOME", config.string()}, {"PEXLA_NO_USER_SETTINGS", ""}});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find((config / "pexla" / "settings.json").string() + "' is not valid JSON"),
              std::string::npos)
        << r.output;
}

TEST(CommandLine, UnusableDataFolderStopsAtStart) {
    const std::filesystem::path file = pexla_test::DataDir() / "a-file";
    WriteFile(file, "x");
    struct Case {
        std::string dir;
        std::string message;
    };
    const std::vector<Case> cases = {
        {file.string(), "is not a folder"},
        {(file / "below").string(), "cannot make the data folder"},
        {"/proc", "cannot write in the data folder '/proc'"},  // A folder nobody, root included, writes in.
    };
    for (const Case& c : cases) {
        const RunResult r = RunGame({"--headless", "--frames", "1", "--data-dir", c.dir}, {});
        EXPECT_EQ(r.status, 2) << c.dir << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    const RunResult fine = RunGame({"--headless", "--frames", "1", "--data-dir", DataDirArg()}, {});
    EXPECT_EQ(fine.status, 0) << fine.output;
}

}  // namespace
