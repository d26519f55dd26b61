/*
 * Reads and writes whole files in binary mode and splits a file into lines. A file that cannot be
 * opened reads as empty.
 */
#include "support/whole_file.h"

#include <cstdio>
#include <sstream>

std::string ReadWholeFile(const std::string& path)
{
    std::string content;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            content.append(buffer, got);
        std::fclose(file);
    }
    return content;
}

void WriteWholeFile(const std::string& path, const std::string& content)
{
    // If the file cannot be opened, nothing is written and nothing is reported.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
}

std::vector<std::string> FileLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream text(ReadWholeFile(path));
    // Each LF ends a line, and a last line without LF is still kept: "a\r\nb" gives "a" and "b",
    // and an empty file gives no lines.
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
