#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One file record of an item section.
struct FileRecord {
    std::string folder;   // below the installation folder; empty for the folder itself
    std::string urlLine;  // the file's URLs, separated by spaces
    int32_t size = 0;     // declared, in bytes
    std::string sha256;   // the SHA-256 the size line gives, lower-case hex; empty without one
};

// The downloaded catalogue: its text, and an index of the text made once
// when it is read. An item's section is where "[name]" first stands in the
// text, wherever that is; its description and file records are the lines
// after it. Nothing changes after the reading, so any thread may look up.
class CCatalogue {
public:
    // No text: every line reads as the end.
    CCatalogue() = default;
    explicit CCatalogue(std::string text);

    const std::string& Text() const { return text; }
    // Reads the line at `position` (without its LF) and moves past it;
    // "*" once the end of the text is reached.
    std::string ReadLine(uint32_t& position) const;
    std::string ItemDescription(const std::string& name) const;
    // The item's file records in order; none without an item section.
    std::vector<FileRecord> ItemFiles(const std::string& name) const;

private:
    // A line's number, or none.
    using LineNumber = uint32_t;
    static constexpr LineNumber kNoLine = UINT32_MAX;
    // "[" at `at`, then `length` bytes without a bracket, then "]".
    struct BracketPair {
        uint32_t at;
        uint32_t length;
    };

    void IndexLines();
    void IndexBracketPairs();
    // The line where the section of `name` begins; kNoLine without one.
    LineNumber SectionLine(const std::string& name) const;
    std::string_view Inside(const BracketPair& pair) const;
    std::string Line(LineNumber line) const;

    std::string text;
    // One entry a line, in the text's order: where it starts; the first line
    // from it on holding a "}" (a description's last); the first from it on
    // that a record can begin on (after a description, blanks and comments
    // are passed over); and, with it the line after a record, the line the
    // next record of the section begins on.
    std::vector<uint32_t> lineStarts;
    std::vector<LineNumber> braceLines;
    std::vector<LineNumber> recordLines;
    std::vector<LineNumber> nextRecordLines;
    // Ordered by the text between the brackets, then by position: every
    // name's first "[name]" is found by a binary search.
    std::vector<BracketPair> pairs;
};
