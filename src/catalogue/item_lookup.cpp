#include <algorithm>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/record_lines.h"
#include "catalogue/scan_number.h"

CCatalogue::LineNumber CCatalogue::SectionLine(const std::string& name) const
{
    // The pair inside "[name]": the last "[" before its first "]".
    const std::string wanted = "[" + name + "]";
    size_t close = wanted.find(']');
    size_t open = wanted.rfind('[', close);
    std::string_view inner = std::string_view(wanted).substr(open + 1, close - open - 1);
    auto before = [this](const BracketPair& pair, std::string_view key) { return Inside(pair) < key; };
    // In the order of the text: the first that is all of "[name]" is it.
    for (auto pair = std::lower_bound(pairs.begin(), pairs.end(), inner, before);
         pair != pairs.end() && Inside(*pair) == inner; ++pair) {
        if (pair->at < open || text.compare(pair->at - open, wanted.size(), wanted) != 0)
            continue;
        auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), pair->at - open);
        return static_cast<LineNumber>(next - lineStarts.begin() - 1);
    }
    return kNoLine;
}

// The lines after the section's head up to the first holding a "}", or to
// the end of the text, without their LFs; the first byte (the "{") goes and
// the text ends before the next "}".
std::string CCatalogue::ItemDescription(const std::string& name) const
{
    std::string description;
    LineNumber head = SectionLine(name);
    if (head == kNoLine)
        return description;
    LineNumber last = head + 1 < lineStarts.size() ? braceLines[head + 1] : kNoLine;
    bool opening = true;
    for (LineNumber line = head + 1; line < lineStarts.size(); ++line) {
        size_t from = lineStarts[line];
        size_t end = line + 1 < lineStarts.size() ? lineStarts[line + 1] : text.size();
        if (end > from && text[end - 1] == '\n')
            --end;
        if (opening && from < end) {
            opening = false;
            ++from;
        }
        std::string_view bytes = std::string_view(text).substr(from, end - from);
        size_t brace = bytes.find('}');
        description.append(bytes.substr(0, brace));
        if (brace != std::string_view::npos || line == last)
            break;
    }
    return description;
}

// A record is three lines (folder, size, URLs); the index knows where the
// first begins and where each next one does. A text that ends inside the
// description has none.
std::vector<FileRecord> CCatalogue::ItemFiles(const std::string& name) const
{
    std::vector<FileRecord> records;
    LineNumber head = SectionLine(name);
    if (head == kNoLine || head + 1 >= lineStarts.size())
        return records;
    LineNumber last = braceLines[head + 1];
    if (last == kNoLine || last + 1 >= lineStarts.size())
        return records;
    // A catalogue saved with CR LF line ends installs as its LF twin: its
    // records are read without their CRs.
    auto field = [this](LineNumber line) { return CutComment(WithoutCr(Line(line))); };
    for (LineNumber line = recordLines[last + 1]; line != kNoLine;) {
        FileRecord record;
        record.folder = field(line).substr(1);
        ScanNumber(field(line + 1), record.size);
        record.sha256 = Sha256Comment(WithoutCr(Line(line + 1)));
        record.urlLine = field(line + 2);
        records.push_back(std::move(record));
        line = line + 3 < lineStarts.size() ? nextRecordLines[line + 3] : kNoLine;
    }
    return records;
}
