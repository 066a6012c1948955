// The game killed at random moments: a driver (this test program run again as a child) imports the previous
// app's profile and plays classic games with digits, paid hints and wins, writing each finished step to a
// journal pipe; the parent kills it with SIGKILL at a random moment, then reads the data folder back and
// checks it against the journal: no win lost or counted twice, no won board offered again, every paid
// hint's cell on file, the imported stars and wins in place, and every file readable.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ClassicLevelMgr.h"
#include "core/GameModeMgr.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "shell/SplashScene.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/fixtures/LegacyAppSupport.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

constexpr const char* kDirEnv = "PEXLA_KILL_DRIVER_DIR";
constexpr const char* kFdEnv = "PEXLA_KILL_JOURNAL_FD";
constexpr const char* kGamesEnv = "PEXLA_KILL_DRIVER_GAMES";  // Set: the driver stops after this many wins.
constexpr int kLegacyStars = 6;                               // "x0123": levels 1 to 4 with 0+1+2+3 stars.

void Journal(int fd, const std::string& line) {
    const std::string text = line + "\n";
    // One small write is atomic on a pipe: a kill never leaves half a line.
    [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
}

// ---- The child: plays until it is killed. ----

struct KillDuringPlay : pexla_test::BoardFixture {};

void RunDriver(KillDuringPlay& board, const fs::path& dir, int fd, int games) {
    platform::DataFolder::SetRoot(dir);
    platform::PreferenceBackend::ResetForTest();
    platform::Files::RemoveStaleTempFiles(dir);  // As the app does once its folder is its own.
    Tavrin::TEST_MODE = false;                   // A player's build: reports go to the crash reporter.
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    Journal(fd, "S");
    SplashScene::CheckVersionChange();
    Journal(fd, "I");
    for (int won = 0; games == 0 || won < games; ++won) {
        // What the Play button does for a classic game.
        GameModeMgr::SetGameMode(Mode::CLASSIC);
        int id = ClassicLevelMgr::GetSavedLevelID();
        if (id <= 0 || ClassicLevelMgr::GetSavedDifficultyIndex() != static_cast<int>(Difficulty::EASY)) {
            Journal(fd, "N");  // Before the file: a game on disk always follows its N.
            id = ClassicLevelMgr::CreateNewClassicLevel(Difficulty::EASY);
            Journal(fd, "C " + std::to_string(id));
        } else {
            Journal(fd, "R " + std::to_string(id));
        }
        if (!LevelData::EnsureLevelData(Mode::CLASSIC, Difficulty::EASY, id))
            std::abort();
        GameData::Instance().Init();
        GameData::Instance().ClearGameFinishedData();
        GameData::Instance().SetData(Mode::CLASSIC, Difficulty::EASY, id);
        Grid_Layout* grid = board.OpenBoard();
        if (grid == nullptr)
            std::abort();
        // A few digits, a paid hint, more digits, then the last cells and the win.
        const auto emptyCells = [&] {
            std::vector<int> cells;
            for (int i = 0; i < 81; ++i) {
                if (grid->Cell(i)->Get_Cell_Number() == 0)
                    cells.push_back(i);
            }
            return cells;
        };
        for (int k = 0; k < 3; ++k) {
            const std::vector<int> cells = emptyCells();
            if (cells.size() < 3)
                break;
            const int cell = cells[random() % cells.size()];
            pexla_test::BoardFixture::PressCell(cell);
            Game_Events::Update_Cell_Number_Method(pexla_test::BoardFixture::Right(cell));
            board.app.StepSeconds(0.05 * static_cast<double>(random() % 8));
        }
        if (UserMgr::GetGems() < 1)
            UserMgr::AddGems(1);
        const std::vector<int> before = emptyCells();
        grid->GiveHint(1);
        for (int cell : before) {
            if (grid->Cell(cell)->Get_Cell_Number() != 0)
                Journal(fd, "H " + std::to_string(cell));
        }
        board.app.StepSeconds(0.05 * static_cast<double>(random() % 10));
        std::vector<int> cells = emptyCells();
        for (std::size_t k = 0; k + 1 < cells.size(); ++k)
            grid->Cell(cells[k])->Set_Correct_Number();
        cells = emptyCells();
        if (!cells.empty()) {
            pexla_test::BoardFixture::PressCell(cells.front());
            Game_Events::Update_Cell_Number_Method(pexla_test::BoardFixture::Right(cells.front()));
        }
        if (GameData::Instance().gameStatus != GameData::GameStatus::WON)
            grid->Solve_Sudoku();
        Journal(fd, "W");
        board.app.Step(static_cast<int>(random() % 20));
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        board.app.Step(2);
    }
    Journal(fd, "E");
}

TEST_F(KillDuringPlay, Driver) {
    const char* dir = std::getenv(kDirEnv);
    const char* fd = std::getenv(kFdEnv);
    if (dir == nullptr || fd == nullptr)
        GTEST_SKIP() << "run by KillDuringPlay.RandomKillsLoseAndDoubleNothing";
    const char* games = std::getenv(kGamesEnv);
    RunDriver(*this, dir, std::atoi(fd), games != nullptr ? std::atoi(games) : 0);
}

// ---- The parent: kills and checks. ----

struct Child {
    pid_t pid = -1;
    int readFd = -1;
    std::string pending;
};

Child Start(const fs::path& dir, int games) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    // Everything the child needs is made before the fork: between fork and exec only plain calls.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kDirEnv) + "=" + dir.string());
    env.push_back(std::string(kFdEnv) + "=" + std::to_string(fds[1]));
    if (games > 0)
        env.push_back(std::string(kGamesEnv) + "=" + std::to_string(games));
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "kill-driver";
    char filter[] = "--gtest_filter=KillDuringPlay.Driver";
    char* argv[] = {name, filter, nullptr};
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    self[length] = '\0';
    const int null = ::open("/dev/null", O_WRONLY);

    Child child;
    child.pid = ::fork();
    if (child.pid == 0) {
        ::close(fds[0]);
        // Quiet: the driver's own test output is not wanted in the parent's.
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(self, argv, envp.data());
        ::_exit(127);
    }
    ::close(null);
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    child.readFd = fds[0];
    return child;
}

// Appends the complete journal lines that arrived.
void Drain(Child& child, std::vector<std::string>& journal) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(child.readFd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        child.pending.append(buffer, static_cast<std::size_t>(n));
    }
    for (std::size_t end; (end = child.pending.find('\n')) != std::string::npos;) {
        journal.push_back(child.pending.substr(0, end));
        child.pending.erase(0, end + 1);
    }
}

bool Seen(const std::vector<std::string>& journal, const std::string& line, std::size_t from = 0) {
    for (std::size_t i = from; i < journal.size(); ++i) {
        if (journal[i] == line)
            return true;
    }
    return false;
}

struct Figures {
    int sessions = 0;
    int kills = 0;
    int killsDuringImport = 0;
    int wins = 0;
    int hints = 0;
    int checks = 0;
};

// Reads the data folder back as the next start would, and compares it with the journal.
void Check(const fs::path& dir, const std::vector<std::string>& journal, const std::string& when) {
    SCOPED_TRACE(when);
    platform::DataFolder::SetRoot(dir);
    platform::PreferenceBackend::ResetForTest();
    UserMgr::ResetForTest();
    UserStatsMgr::InvalidateWonAllCache();
    ASSERT_TRUE(TavrinPrefs::IsPassphraseAccepted());

    // Wins: every journaled one is counted, and no game is won twice: between two wins a new game was
    // started. A game in play at a kill may have been won before its W was written; it is counted as such
    // unless a later start resumed it (a won board is never resumed).
    int wins = 0;
    int unjournaled = 0;
    std::size_t lastNew = 0;
    bool wonSinceNew = false;
    bool inGame = false;
    bool maybeWonAtKill = false;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const std::string& line = journal[i];
        if (line == "N") {
            lastNew = i;
            wonSinceNew = false;
            unjournaled += maybeWonAtKill;
            maybeWonAtKill = false;
        } else if (line.rfind("C ", 0) == 0 || line.rfind("R ", 0) == 0) {
            inGame = true;
            if (line[0] == 'R')
                maybeWonAtKill = false;
        } else if (line == "W") {
            ++wins;
            EXPECT_FALSE(wonSinceNew) << "a game was won twice: journal line " << i;
            wonSinceNew = true;
            inGame = false;
        } else if (line == "K") {
            maybeWonAtKill = maybeWonAtKill || inGame;
            inGame = false;
        }
    }
    unjournaled += maybeWonAtKill;
    const int stored = UserStatsMgr::GetWon(Mode::CLASSIC);
    EXPECT_GE(stored, wins);
    std::string lines;
    for (const std::string& line : journal)
        lines += line + (line == "K" ? "\n" : " ");
    EXPECT_LE(stored, wins + unjournaled) << "journal:\n" << lines;

    // The board on offer: never a won one; one in play holds every paid hint's cell.
    std::optional<GameData::Board_Data> board;
    ASSERT_NO_THROW(board = LevelData::ReadData_Board(Mode::CLASSIC, Difficulty::EASY));
    if (LevelData::FileExists(Mode::CLASSIC)) {
        EXPECT_FALSE(wonSinceNew) << "a won board is offered again";
        if (board && !wonSinceNew) {
            for (std::size_t i = lastNew; i < journal.size(); ++i) {
                if (journal[i].rfind("H ", 0) != 0)
                    continue;
                const auto cell = static_cast<std::size_t>(std::stoi(journal[i].substr(2)));
                EXPECT_EQ((*board->unsolved)[cell], (*board->solved)[cell])
                    << "paid hint lost: cell " << cell;
            }
        }
    }

    // The previous app's map progress, once the import was seen through.
    if (Seen(journal, "I")) {
        std::optional<std::string> row;
        ASSERT_NO_THROW(row = UserData::ReadData(UserData::RowData::GAME_PROGRESS, true));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->substr(0, 5), "30123");
        EXPECT_EQ(UserMgr::GetStars(Mode::MAP), kLegacyStars);
        EXPECT_EQ(UserStatsMgr::GetWon(Mode::MAP), 4);
        EXPECT_GE(UserMgr::GetMaxLevelUnlocked(), 5);
    }
}

void WriteLegacyProfile(const fs::path& dir) {
    platform::DataFolder::SetRoot(dir);
    platform::PreferenceBackend::ResetForTest();
    pexla_test::LegacyPrefsFile().Cipher("sp1", "120").Cipher("sp8g", "x0123").WriteAs(true);
}

// Rounds stay under a minute in the sanitised build (about half of it alone): a few sessions, each on a
// fresh profile of the previous app, killed several times and then played to its end.
TEST_F(KillDuringPlay, RandomKillsLoseAndDoubleNothing) {
    constexpr int kSessions = 6;
    constexpr int kKillsPerSession = 5;
    const fs::path root = pexla_test::DataDir();
    const fs::path original = platform::DataFolder::Root();
    std::mt19937 random(20261228);
    Figures figures;
    // A slow machine plays fewer sessions rather than passing the minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
    for (int session = 0; session < kSessions && (session < 2 || std::chrono::steady_clock::now() < deadline);
         ++session) {
        const fs::path dir = root / ("session" + std::to_string(session));
        fs::create_directories(dir);
        WriteLegacyProfile(dir);
        std::vector<std::string> journal;
        ++figures.sessions;
        for (int round = 0; round <= kKillsPerSession; ++round) {
            const bool last = round == kKillsPerSession;
            Child child = Start(dir, last ? 2 : 0);
            ASSERT_GT(child.pid, 0);
            const std::size_t before = journal.size();
            // The start is the moment the driver says so; then a random wait, short a third of the time so
            // that the import is hit too.
            const auto started = std::chrono::steady_clock::now();
            while (!Seen(journal, "S", before) &&
                   std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
                Drain(child, journal);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_TRUE(Seen(journal, "S", before)) << "the driver did not start";
            if (last) {
                int status = 0;
                ::waitpid(child.pid, &status, 0);
                Drain(child, journal);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                    << "the last round did not end well";
                EXPECT_TRUE(Seen(journal, "E", before));
            } else {
                const int waitMs =
                    round % 3 == 0 ? static_cast<int>(random() % 40) : static_cast<int>(random() % 1500);
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
                while (std::chrono::steady_clock::now() < until) {
                    Drain(child, journal);
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                ::kill(child.pid, SIGKILL);
                int status = 0;
                ::waitpid(child.pid, &status, 0);
                Drain(child, journal);
                journal.push_back("K");
                // A killed driver cannot remove the data folder its own test run made.
                std::error_code ec;
                fs::remove_all(pexla_test::DataDirOf(child.pid, 0, "Driver"), ec);
                ++figures.kills;
                if (!Seen(journal, "I", before))
                    ++figures.killsDuringImport;
                // A driver that ended on its own (a failure) would not have been killed.
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                    << "the driver stopped before it was killed: " << status;
            }
            ::close(child.readFd);
            Check(dir, journal, "session " + std::to_string(session) + " round " + std::to_string(round));
            ++figures.checks;
            if (::testing::Test::HasFatalFailure())
                return;
        }
        for (const std::string& line : journal) {
            figures.wins += line == "W";
            figures.hints += line.rfind("H ", 0) == 0;
        }
    }
    platform::DataFolder::SetRoot(original);
    std::ostringstream summary;
    summary << "kill test: " << figures.sessions << " sessions, " << figures.kills << " kills ("
            << figures.killsDuringImport << " before the import was through), " << figures.wins << " wins, "
            << figures.hints << " hints, " << figures.checks << " data-folder checks";
    std::cout << summary.str() << std::endl;
    ::testing::Test::RecordProperty("summary", summary.str());
}

}  // namespace
