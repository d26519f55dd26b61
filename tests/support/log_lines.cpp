/*
 * Reads log.txt of the current folder back for assertions: as whole lines, as lines filtered by
 * prefix, or as LF text while logging goes on.
 */
#include "support/log_lines.h"

#include <algorithm>
#include <cstdio>

#include "support/whole_file.h"

std::vector<std::string> LogLines()
{
    // Closing the log first makes sure everything written so far is in the file before it is read.
    theLog.Close();
    return FileLines("log.txt");
}

std::vector<std::string> LogLinesStartingWith(const std::vector<std::string>& prefixes)
{
    std::vector<std::string> kept;
    for (const std::string& line : LogLines())
        for (const std::string& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                kept.push_back(line);
                break;
            }
    return kept;
}

std::string LogText()
{
    // This flushes every open C stream without closing the log.
    std::fflush(nullptr);
    std::string logged;
    for (char c : ReadWholeFile("log.txt"))
        if (c != '\r')
            logged += c;
    return logged;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
