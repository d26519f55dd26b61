#pragma once
#include <string>
#include <vector>

#include "core/log.h"

// log.txt begun anew in the current folder, as at a program start, and
// closed when the object goes. As a member it comes after the test folder,
// so that the log is made inside it and closed before the folder goes.
class CFreshLog {
public:
    CFreshLog() { Start(); }
    ~CFreshLog() { theLog.Close(); }
    CFreshLog(const CFreshLog&) = delete;
    CFreshLog& operator=(const CFreshLog&) = delete;
    // Begins it anew, as for a fresh case inside one test.
    void Start()
    {
        theLog.Close();
        theLog.Open();
    }
};

// log.txt of the current folder as lines without their line ends; the log
// is closed first so that everything written is there.
std::vector<std::string> LogLines();

// Only the lines that begin with one of the prefixes, in their order.
std::vector<std::string> LogLinesStartingWith(const std::vector<std::string>& prefixes);

// log.txt of the current folder so far, with LF line ends. The log stays
// open: what the test does next is logged as well.
std::string LogText();

// True when `line` is one of `lines`.
bool Contains(const std::vector<std::string>& lines, const std::string& line);
