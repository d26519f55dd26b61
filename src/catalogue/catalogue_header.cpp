/*
 * Reads the opening lines of a catalogue through CCatalogue::ReadLine, which moves a byte position
 * one line forward per call and gives "*" past the end. ReadHeader takes a version line starting
 * with "v", then the update URL line, the update size line and a message block between "<message>"
 * and "</message>". ReadSignedStamp rescans from the start past "</message>" and looks among the
 * blank or ";" lines that follow for "; signed N". Each keeps its own position, so neither depends
 * on a call to the other.
 */
#include "catalogue/catalogue_header.h"

#include "catalogue/catalogue.h"
#include "catalogue/record_lines.h"
#include "catalogue/scan_number.h"
#include "core/log.h"

namespace {

// Parses the bytes from..from+count of the line, clipped at its end; a window that starts past the
// end of the line reads as 0.
int16_t NumberInWindow(const std::string& line, size_t from, size_t count)
{
    int value = 0;
    if (from < line.size())
        ScanNumber(line.substr(from, count), value);
    return static_cast<int16_t>(value);  // the low 16 bits
}

// Appends each line with an LF until a line holding "</message>", which is not kept. A text line
// that is exactly "*" stops it as the end mark does.
void ReadMessageLines(const CCatalogue& catalogue, uint32_t& position, std::string& message)
{
    for (;;) {
        std::string line = catalogue.ReadLine(position);
        if (line.find("</message>") != std::string::npos) {
            theLog.WriteLine("Message: OK");
            return;
        }
        if (line == "*") {
            theLog.WriteLine("Message problem: end of file.");
            return;
        }
        message += line;
        message += '\n';
    }
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// Gives N only for a line that is exactly "; signed " followed by 1 to 19 decimal digits, once a
// trailing CR is dropped. "; signed 42" gives 42, while "; signed 42 " gives nothing.
std::optional<uint64_t> StampOf(const std::string& line)
{
    static const char kPrefix[] = "; signed ";
    constexpr size_t kPrefixBytes = sizeof kPrefix - 1;
    std::string number = WithoutCr(line);
    if (number.compare(0, kPrefixBytes, kPrefix) != 0)
        return std::nullopt;
    number.erase(0, kPrefixBytes);
    // Twenty digits may pass 2^64; nineteen never do.
    if (number.empty() || number.size() > 19 || number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoull(number);
}

}  // namespace

CatalogueVersion ReadVersionLine(const std::string& line)
{
    CatalogueVersion version;
    // For "v2.0.4" the windows are "2.", "0.4" and "4".
    version.major = NumberInWindow(line, 1, 2);
    version.minor = NumberInWindow(line, 3, 4);
    version.patch = NumberInWindow(line, 5, std::string::npos);
    return version;
}

CatalogueHeader ReadHeader(const CCatalogue& catalogue)
{
    CatalogueHeader header;
    theLog.WriteLine("\n--== Parsing header of config ==--");
    uint32_t position = 0;
    std::string versionLine = catalogue.ReadLine(position);
    // An empty first line, or one not starting with "v", leaves valid false and every other field
    // at its default, and nothing further is read.
    if (versionLine.empty() || versionLine[0] != 'v') {
        theLog.WriteLine("Invalid config file, no information about version found.");
        return header;
    }
    header.valid = true;
    header.version = ReadVersionLine(versionLine);
    header.updateUrlLine = catalogue.ReadLine(position);
    header.updateUrl = WithoutCr(header.updateUrlLine);
    ScanNumber(catalogue.ReadLine(position), header.updateSize);

    theLog.WriteLine("\nChecking message");
    if (catalogue.ReadLine(position).find("<message>") == std::string::npos)
        theLog.WriteLine("Invalid config file: message missing.");
    else
        ReadMessageLines(catalogue, position, header.message);
    // The caller runs the update check with what was read.
    theLog.WriteLine("\nChecking for updates.");
    return header;
}

std::optional<uint64_t> ReadSignedStamp(const CCatalogue& catalogue)
{
    uint32_t position = 0;
    // Skips to the line after "</message>". Reaching "*" first means there is no message block,
    // and so no stamp.
    for (std::string line = catalogue.ReadLine(position); line.find("</message>") == std::string::npos;
         line = catalogue.ReadLine(position))
        if (line == "*")
            return std::nullopt;
    // A malformed "; signed" line starts with ";", so it is passed over and the search goes on
    // until a line that is neither blank nor a comment.
    for (std::string line = catalogue.ReadLine(position); line != "*"; line = catalogue.ReadLine(position)) {
        if (std::optional<uint64_t> stamp = StampOf(line))
            return stamp;
        if (!IsBlankLine(line) && line[0] != ';')
            return std::nullopt;
    }
    return std::nullopt;
}
