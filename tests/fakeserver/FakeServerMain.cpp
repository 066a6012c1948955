// pexla-fakeserver: the tests' game server as a program, for trying the online flows by hand. It serves on
// 127.0.0.1 only; the game reaches it with a settings file whose "serverHost" is the address it prints.
//
//   pexla-fakeserver [--port N] [--db FILE]
//
// Without --db the records live in memory until the program ends. The codes of the account scene's mails
// are printed, as the mails a player would read.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "tests/fixtures/FakeGameServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

int Usage(const char* why) {
    std::cerr << "pexla-fakeserver: " << why << "\nusage: pexla-fakeserver [--port N] [--db FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::optional<std::filesystem::path> database;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if ((option == "--port" || option == "--db") && i + 1 >= argc)
            return Usage("option needs a value");
        if (option == "--port") {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0' || value <= 0 || value > 65535)
                return Usage("--port needs a number from 1 to 65535");
            port = static_cast<int>(value);
        } else if (option == "--db") {
            database = argv[++i];
        } else if (option == "--help" || option == "-h") {
            Usage("the game server of the tests, on 127.0.0.1");
            return 0;
        } else {
            return Usage("unknown option");
        }
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    pexla_test::FakeGameServer server(port, database);
    server.UseSystemClock();
    // The mail the account scene asks for: its code, to be typed in the game.
    server.SetMailObserver([](const std::string& address, const std::string& code) {
        std::cout << "pexla-fakeserver: mail to " << address << ": your code is " << code << std::endl;
    });
    if (server.Port() <= 0) {
        std::cerr << "pexla-fakeserver: could not listen on 127.0.0.1"
                  << (port > 0 ? ":" + std::to_string(port) : "") << "\n";
        return 1;
    }
    std::cout << "pexla-fakeserver: serving on " << server.Host() << " (records "
              << (database ? "in " + database->string() : std::string("in memory")) << ")\n"
              << "settings file for the game: {\"serverHost\": \"" << server.Host() << "\"}" << std::endl;
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
