// The line framing the save files share: UTF-8 text, one record per line ended by a line feed, no header,
// rewritten whole through the platform's atomic rewrite so that a failed write leaves the old file whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class SaveFileLines {
  public:
    // A file that exists but could not be read (permissions, an I/O error): not a damaged one.
    class UnreadableFile : public std::runtime_error {
      public:
        using std::runtime_error::runtime_error;
    };

    // Every line of the file; nullopt when it does not exist. Throws UnreadableFile when it exists but
    // cannot be read, so that a caller never mistakes an unreadable file for a missing or damaged one.
    static std::optional<std::vector<std::string>> Read(const std::filesystem::path& path);

    // The line at index, reading no further; nullopt when the file is missing or shorter. Throws as Read.
    static std::optional<std::string> ReadLine(const std::filesystem::path& path, std::size_t index);

    // Replaces the file with the lines, each ended by a line feed, creating the folder when missing.
    // Throws std::runtime_error when the write fails; the previous file then stays as it was.
    static void Write(const std::filesystem::path& path, const std::vector<std::string>& lines);
};
