/*
 * Stateless string helpers for the lines of a file record. They trim a line, pull the digest out
 * of a size line's comment, tell what follows a record and split the URL line. They may be called
 * in any order.
 */
#include "catalogue/record_lines.h"

#include <cctype>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::string CutComment(std::string line)
{
    size_t semicolon = line.find(';');
    if (semicolon != std::string::npos)
        line.erase(semicolon);
    // The size > 1 bound keeps the first byte even when it is blank: " ;x" becomes " ".
    while (line.size() > 1 && IsBlank(line.back()))
        line.pop_back();
    return line;
}

std::string Sha256Comment(const std::string& line)
{
    static const char kKey[] = ";sha256=";
    constexpr size_t kDigits = 64;
    size_t at = line.find(';');
    // The key must begin at the first ";", so "; sha256=..." gives "".
    if (at == std::string::npos || line.compare(at, sizeof kKey - 1, kKey) != 0)
        return "";
    std::string hex = line.substr(at + sizeof kKey - 1);
    while (!hex.empty() && IsBlank(hex.back()))
        hex.pop_back();
    if (hex.size() != kDigits || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return "";
    for (char& c : hex)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

RecordLine ClassifyLine(std::string_view line)
{
    if (!line.empty() && line[0] == '-')
        return RecordLine::NextRecord;
    // Blanks aside: one byte, or a ";" first.
    size_t kept = 0;
    char first = 0;
    // Counts non-blank bytes up to two and keeps the first. "\r" counts 1 and is Skipped; "  ;a"
    // has ";" first and is Skipped; "ab" is End.
    for (size_t at = 0; at < line.size() && kept < 2; ++at)
        if (!IsBlank(line[at]) && kept++ == 0)
            first = line[at];
    if (kept == 1 || first == ';')
        return RecordLine::Skipped;
    return RecordLine::End;
}

std::string WithoutCr(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::vector<std::string> SplitUrls(const std::string& line)
{
    std::vector<std::string> urls;
    size_t start = 0;
    for (;;) {
        size_t space = line.find(' ', start);
        // Without a further space, npos - start is huge, so substr takes the rest. "a  b" gives
        // "a", "" and "b".
        urls.push_back(line.substr(start, space - start));
        if (space == std::string::npos)
            return urls;
        start = space + 1;
    }
}
