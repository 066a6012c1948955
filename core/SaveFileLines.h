// The line framing the save files share: UTF-8 text, one record per line ended by a line feed, no header,
// rewritten whole through the platform's atomic rewrite so that a failed write leaves the old file whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class SaveFileLines {
  public:
    // Every line of the file; nullopt when it does not exist. Throws std::runtime_error when it exists
    // but cannot be read, so that a caller never mistakes an unreadable file for a missing one.
    static std::optional<std::vector<std::string>> Read(const std::filesystem::path& path);

    // The line at index, reading no further; nullopt when the file is missing or shorter. Throws as Read.
    static std::optional<std::string> ReadLine(const std::filesystem::path& path, std::size_t index);

    // Replaces the file with the lines, each ended by a line feed, creating the folder when missing.
    // Throws std::runtime_error when the write fails; the previous file then stays as it was.
    static void Write(const std::filesystem::path& path, const std::vector<std::string>& lines);
};
