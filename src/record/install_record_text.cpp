// The record's text: plain lines of tab-separated fields, so a person can
// read it, checked whole before anything of it is believed. No Windows call
// here: the native build tests and fuzzes it.
#include <limits>

#include "core/file_system.h"
#include "record/install_record.h"

namespace {

// Every record text starts with exactly this line. Any other first line makes the text damaged.
constexpr char kFirstLine[] = "Tavrin install record 1";

// Item names and ETags are any bytes: the separators inside a field are
// written as "%" and two hex digits.
std::string Escaped(const std::string& field)
{
    std::string text;
    text.reserve(field.size());
    // Each of the four bytes becomes a three-character escape, and every other byte passes as it
    // is: "a<tab>b%" becomes "a%09b%25".
    for (char c : field) {
        switch (c) {
        case '%': text += "%25"; break;
        case '\t': text += "%09"; break;
        case '\r': text += "%0D"; break;
        case '\n': text += "%0A"; break;
        default: text += c;
        }
    }
    return text;
}

// Only the four escapes that Escaped writes: one record has one text.
bool Unescaped(const std::string& text, std::string& field)
{
    field.clear();
    field.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A raw CR is refused because Escaped never writes one. A raw tab or LF cannot arrive
        // here, since the line split and Fields already cut at them.
        if (c == '\r')
            return false;
        if (c != '%') {
            field += c;
            continue;
        }
        // substr takes at most three characters, so a "%" near the end of the field yields a
        // shorter string that matches no escape and fails. Lower-case hex such as "%0a" fails too.
        std::string escape = text.substr(i, 3);
        if (escape == "%25")
            field += '%';
        else if (escape == "%09")
            field += '\t';
        else if (escape == "%0D")
            field += '\r';
        else if (escape == "%0A")
            field += '\n';
        else
            return false;
        // This skips the two hex digits; the loop's own step passes the last one.
        i += 2;
    }
    return true;
}

// Decimal digits only, as written: no sign, no blanks, no leading zero,
// within `limit`.
bool ParsedNumber(const std::string& text, uint64_t limit, uint64_t& number)
{
    // Twenty digits are the most a uint64_t can hold. An empty text, a longer one, or a leading
    // zero such as "07" is refused, so one number has one text.
    if (text.empty() || text.size() > 20 || (text[0] == '0' && text.size() > 1))
        return false;
    number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        unsigned digit = static_cast<unsigned>(c - '0');
        // The check comes before multiplying, so number * 10 + digit never passes `limit`. With
        // limit 2147483647, number 214748364 and digit 8, (2147483647 - 8) / 10 = 214748363, so
        // 2147483648 is refused.
        if (number > (limit - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    return true;
}

bool ParsedFlag(const std::string& text, bool& flag)
{
    // Only "0" or "1" are taken, as FormatInstallRecord writes them.
    if (text != "0" && text != "1")
        return false;
    flag = text == "1";
    return true;
}

bool ParsedDeclaredSize(const std::string& text, int32_t& size)
{
    bool negative = !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    // A negative size may reach 2^31, one beyond the positive limit, so "-2147483648" parses; it
    // is negated through int64_t to fit. "-0" is refused, and "--5" fails in ParsedNumber.
    uint64_t limit = negative ? uint64_t{1} << 31 : static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (!ParsedNumber(negative ? text.substr(1) : text, limit, magnitude) || (negative && magnitude == 0))
        return false;
    size = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

// A path Tavrin wrote or made is one that cannot lead out of the folder:
// Remove deletes what the record names.
bool ParsedPath(const std::string& text, std::string& path)
{
    // A path that does not unescape, or is empty, is refused as well.
    return Unescaped(text, path) && !path.empty() && UncontainedReason(path) == nullptr;
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        // Every tab splits, so n tabs give n + 1 fields. An empty line gives one empty field,
        // which means fields[0] always exists for the caller.
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool ParsedFileLine(const std::vector<std::string>& fields, RecordedFile& file)
{
    // Nine fields: the kind, then the item, folder, name, declared size, archive and whole flags,
    // ETag and Last-Modified, in the order FormatInstallRecord writes them. The kind itself is
    // checked by the caller. A failure leaves `file` partly filled, and the caller then discards
    // it.
    return fields.size() == 9 && Unescaped(fields[1], file.item) && Unescaped(fields[2], file.recordFolder) &&
           Unescaped(fields[3], file.fileName) && ParsedDeclaredSize(fields[4], file.declaredSize) &&
           ParsedFlag(fields[5], file.archive) && ParsedFlag(fields[6], file.whole) &&
           Unescaped(fields[7], file.etag) && Unescaped(fields[8], file.lastModified);
}

bool ParsedWroteLine(const std::vector<std::string>& fields, WrittenFile& written)
{
    // Size and time may take any 64-bit value. The path must stay inside the folder.
    const uint64_t any = std::numeric_limits<uint64_t>::max();
    return fields.size() == 6 && ParsedPath(fields[1], written.path) && ParsedNumber(fields[2], any, written.size) &&
           ParsedNumber(fields[3], any, written.time) && Unescaped(fields[4], written.check) &&
           ParsedFlag(fields[5], written.kept);
}

}  // namespace

std::string FormatInstallRecord(const CInstallRecord& record)
{
    // The text is the first line, one folder line, then for each file record its file line, its
    // wrote lines and its made lines, and finally "end". ParseInstallRecord accepts exactly this
    // order.
    std::string text = std::string(kFirstLine) + "\n";
    text += "folder\t" + Escaped(record.folder) + "\n";
    for (const RecordedFile& file : record.files) {
        text += "file\t" + Escaped(file.item) + "\t" + Escaped(file.recordFolder) + "\t" + Escaped(file.fileName) +
                "\t" + std::to_string(file.declaredSize) + "\t" + (file.archive ? "1" : "0") + "\t" +
                (file.whole ? "1" : "0") + "\t" + Escaped(file.etag) + "\t" + Escaped(file.lastModified) + "\n";
        for (const WrittenFile& written : file.written)
            text += "wrote\t" + Escaped(written.path) + "\t" + std::to_string(written.size) + "\t" +
                    std::to_string(written.time) + "\t" + Escaped(written.check) + "\t" +
                    (written.kept ? "1" : "0") + "\n";
        for (const std::string& folder : file.madeFolders)
            text += "made\t" + Escaped(folder) + "\n";
    }
    return text + "end\n";
}

bool ParseInstallRecord(const std::string& text, CInstallRecord& record)
{
    CInstallRecord parsed;
    bool ended = false;
    bool hasFolder = false;
    size_t lineNumber = 0;
    size_t start = 0;
    // `start` moves past each LF it consumes, so a text that ends in LF leaves the loop exactly at
    // its end.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Every line ends in LF, and nothing comes after "end".
        if (end == std::string::npos || ended)
            return false;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The first line must equal kFirstLine byte for byte. A CRLF text fails here on its CR.
        if (lineNumber++ == 0) {
            if (line != kFirstLine)
                return false;
            continue;
        }
        std::vector<std::string> fields = Fields(line);
        const std::string& kind = fields[0];
        // The second line must be the folder line with a non-empty folder; no other kind is
        // accepted before it.
        if (!hasFolder) {
            if (kind != "folder" || fields.size() != 2 || !Unescaped(fields[1], parsed.folder) ||
                parsed.folder.empty())
                return false;
            hasFolder = true;
        } else if (kind == "end" && fields.size() == 1) {
            // "end" takes no fields. Any line after it fails at the check at the top of the loop.
            ended = true;
        } else if (kind == "file") {
            RecordedFile file;
            if (!ParsedFileLine(fields, file))
                return false;
            parsed.files.push_back(std::move(file));
        } else if (kind == "wrote" && !parsed.files.empty() && parsed.files.back().madeFolders.empty()) {
            // Its file record's "wrote" lines come before its "made" lines.
            WrittenFile written;
            // A wrote line before any file line, or after a made line of its file record, reaches
            // the final else and fails the parse.
            if (!ParsedWroteLine(fields, written))
                return false;
            parsed.files.back().written.push_back(std::move(written));
        } else if (kind == "made" && !parsed.files.empty() && fields.size() == 2) {
            std::string folder;
            // A made line needs a file record to belong to, and a path that stays inside the
            // folder.
            if (!ParsedPath(fields[1], folder))
                return false;
            parsed.files.back().madeFolders.push_back(std::move(folder));
        } else {
            // An unknown kind, a wrong field count for end or made, or a second folder line fails
            // the whole parse.
            return false;
        }
    }
    // A text cut short before its end line, or an empty text, is refused, so a partly written
    // record is never believed.
    if (!ended)
        return false;
    // `record` changes only here, after the whole text has passed.
    record = std::move(parsed);
    return true;
}
