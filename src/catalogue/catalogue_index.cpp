#include <algorithm>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/record_lines.h"

CCatalogue::CCatalogue(std::string text) : text(std::move(text))
{
    IndexLines();
    IndexBracketPairs();
}

// From the last line up, each line's entries follow from its own bytes and
// the next line's: the whole text costs one pass, however many sections
// share its lines.
void CCatalogue::IndexLines()
{
    for (size_t at = 0; at < text.size(); ++at)
        if (at == 0 || text[at - 1] == '\n')
            lineStarts.push_back(static_cast<uint32_t>(at));
    size_t count = lineStarts.size();
    braceLines.resize(count);
    recordLines.resize(count);
    nextRecordLines.resize(count);

    // What the line after the current one gives; past the last line the
    // text reads as its end: no brace, no record, and a record whose lines
    // run past it is the last.
    LineNumber brace = kNoLine, record = kNoLine, nextRecord = kNoLine;
    bool nextIsEndMark = true;
    size_t end = text.size();
    for (LineNumber line = static_cast<LineNumber>(count); line-- > 0;) {
        std::string_view bytes = std::string_view(text).substr(lineStarts[line], end - lineStarts[line]);
        if (!bytes.empty() && bytes.back() == '\n')
            bytes.remove_suffix(1);
        end = lineStarts[line];
        if (bytes.find('}') != std::string_view::npos)
            brace = line;
        braceLines[line] = brace;

        // Records are read without the CR of a CR LF text; a line is none
        // when that leaves nothing before a comment.
        std::string_view read = bytes;
        if (!read.empty() && read.back() == '\r')
            read.remove_suffix(1);
        if (!read.empty() && read[0] != ';')
            record = line;
        recordLines[line] = record;

        // A skipped line passes the question on to the next one, unless
        // that one begins with the end mark "*".
        RecordLine kind = ClassifyLine(read);
        if (kind == RecordLine::NextRecord)
            nextRecord = line;
        else if (kind == RecordLine::End || nextIsEndMark)
            nextRecord = kNoLine;
        nextRecordLines[line] = nextRecord;
        nextIsEndMark = !read.empty() && read[0] == '*';
    }
}

// A name is looked for as "[name]" anywhere in the text. Every occurrence
// holds one pair with no bracket inside, at a fixed distance from its
// start, and such pairs never overlap: ordering them makes each lookup a
// binary search, for a cost of one pass over the text.
void CCatalogue::IndexBracketPairs()
{
    size_t open = std::string::npos;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '[') {
            open = at;
        } else if (text[at] == ']' && open != std::string::npos) {
            pairs.push_back({static_cast<uint32_t>(open), static_cast<uint32_t>(at - open - 1)});
            open = std::string::npos;
        }
    }
    std::sort(pairs.begin(), pairs.end(), [this](const BracketPair& a, const BracketPair& b) {
        int order = Inside(a).compare(Inside(b));
        return order != 0 ? order < 0 : a.at < b.at;
    });
}

std::string_view CCatalogue::Inside(const BracketPair& pair) const
{
    return std::string_view(text).substr(pair.at + 1, pair.length);
}
