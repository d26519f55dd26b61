#pragma once
// The item lookups as the catalogue's lines describe them, read from the
// text at every call: the first "[name]" anywhere, the lines after it up to
// one holding "}", then the records line by line. The indexed lookups must
// give exactly what this reading gives, on any text.
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/record_lines.h"
#include "catalogue/scan_number.h"

namespace text_reading {

// The line at `position`, moving past it; "*" at the end.
inline std::string ReadLine(const std::string& text, size_t& position)
{
    if (position >= text.size())
        return "*";
    size_t end = text.find('\n', position);
    if (end == std::string::npos)
        end = text.size();
    std::string line = text.substr(position, end - position);
    position = end < text.size() ? end + 1 : end;
    return line;
}

// The head line of the section, then its description lines; false when
// there is no section or no line with "}" after it.
inline bool ReadSectionHead(const std::string& text, const std::string& name, size_t& position,
                            std::string& description)
{
    size_t found = text.find("[" + name + "]");
    if (found == std::string::npos)
        return false;
    position = found;
    ReadLine(text, position);
    while (position < text.size()) {
        std::string line = ReadLine(text, position);
        description += line;
        if (line.find('}') != std::string::npos)
            return true;
    }
    return false;
}

inline std::string Description(const std::string& text, const std::string& name)
{
    size_t position = 0;
    std::string description;
    ReadSectionHead(text, name, position, description);
    if (!description.empty())
        description.erase(0, 1);
    size_t close = description.find('}');
    if (close != std::string::npos)
        description.erase(close);
    return description;
}

inline std::vector<FileRecord> Files(const std::string& text, const std::string& name)
{
    std::vector<FileRecord> records;
    size_t position = 0;
    std::string description;
    if (!ReadSectionHead(text, name, position, description))
        return records;
    auto nextLine = [&] { return WithoutCr(ReadLine(text, position)); };
    std::string folderLine;
    do {
        if (position >= text.size())
            return records;
        folderLine = CutComment(nextLine());
    } while (folderLine.empty());
    for (;;) {
        FileRecord record;
        record.folder = folderLine.substr(1);
        ScanNumber(CutComment(nextLine()), record.size);
        record.urlLine = CutComment(nextLine());
        records.push_back(record);
        std::string line = nextLine();
        RecordLine kind = ClassifyLine(line);
        while (kind == RecordLine::Skipped) {
            line = nextLine();
            if (!line.empty() && line[0] == '*')
                return records;
            kind = ClassifyLine(line);
        }
        if (kind == RecordLine::End)
            return records;
        folderLine = CutComment(line);
    }
}

inline bool SameRecords(const std::vector<FileRecord>& a, const std::vector<FileRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].folder != b[i].folder || a[i].urlLine != b[i].urlLine || a[i].size != b[i].size)
            return false;
    return true;
}

}  // namespace text_reading
