// The device's log: each line goes to stderr and is appended to pexla.log in the data folder.
#include "platform/Log.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>

#include "platform/Files.h"
#include "platform/Utf8.h"

namespace platform {
namespace {

// Ad SDK callbacks may log from their own thread, so the sink and the file are guarded.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(LogLevel, std::string_view)>& TestSink() {
    static std::function<void(LogLevel, std::string_view)> sink;
    return sink;
}

// The file is capped: past this size it becomes pexla.log.1 (one older file kept) and starts again.
constexpr long kMaxLogBytes = 1 << 20;

struct LogFile {
    std::filesystem::path path;
    std::FILE* file = nullptr;
};

LogFile& OpenLogFile() {
    static LogFile logFile;
    return logFile;
}

const char* LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

// Reopens the file when the data folder moved (tests and --data-dir change it after start).
std::FILE* CurrentFile() {
    LogFile& logFile = OpenLogFile();
    std::error_code ec;
    std::filesystem::path wanted = DataFolder::Resolve("pexla.log");
    if (logFile.file != nullptr && logFile.path == wanted)
        return logFile.file;
    if (logFile.file != nullptr)
        std::fclose(logFile.file);
    logFile.file = nullptr;
    logFile.path = wanted;
    std::filesystem::create_directories(wanted.parent_path(), ec);
    logFile.file = std::fopen(wanted.c_str(), "a");
    return logFile.file;
}

void RotateIfFull() {
    LogFile& logFile = OpenLogFile();
    if (logFile.file == nullptr || std::ftell(logFile.file) < kMaxLogBytes)
        return;
    std::fclose(logFile.file);
    std::error_code ec;
    std::filesystem::path older = logFile.path;
    older += ".1";
    std::filesystem::rename(logFile.path, older, ec);
    logFile.file = std::fopen(logFile.path.c_str(), "a");
}

}  // namespace

std::string Log::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto hex = [&out](unsigned char b) {
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if ((b < 0x20 && b != '\t') || b == 0x7F) {
            hex(b);
        } else if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (Utf8::IsWellFormedAt(text, i, length)) {
            out.append(text.substr(i, length));
        } else {
            for (std::size_t k = 0; k < length; ++k)
                hex(static_cast<unsigned char>(text[i + k]));
        }
        i += length;
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    try {
        std::function<void(LogLevel, std::string_view)> sink;
        {
            std::lock_guard<std::mutex> lock(LogMutex());
            sink = TestSink();
        }
        if (sink) {
            // Outside the lock: a sink that logs must not deadlock. A sink that logs from every line would
            // recurse without end, so lines past a few nested ones are dropped.
            thread_local int depth = 0;
            if (depth >= 4)
                return;
            ++depth;
            try {
                sink(level, text);  // The text as given: tests read what was asked to be logged.
            } catch (...) {
            }
            --depth;
            return;
        }
        std::string line = std::string(LevelLetter(level)) + "/pexla: " + Escape(text) + "\n";
        std::lock_guard<std::mutex> lock(LogMutex());
        std::fwrite(line.data(), 1, line.size(), stderr);
        if (std::FILE* file = CurrentFile()) {
            std::fwrite(line.data(), 1, line.size(), file);
            std::fflush(file);
            RotateIfFull();
        }
    } catch (...) {
        // A log call never fails; a line that cannot be written is lost.
    }
}

void Log::SetSinkForTest(std::function<void(LogLevel, std::string_view)> sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    TestSink() = std::move(sink);
}

}  // namespace platform
