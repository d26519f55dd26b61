// The record's text form: what is written reads back the same, and a text
// that is not a whole record is refused with the record left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "record/install_record.h"

namespace {

// Puts tabs, CR LF, percent signs, quotes and bytes above ASCII into text fields, the largest
// 64-bit size, a negative declared size and an all-default third file record, so each escaping and
// number rule of the text form is exercised.
CInstallRecord AwkwardRecord()
{
    CInstallRecord record;
    record.folder = "C:\\Games\\Quake III Arena";
    RecordedFile archive;
    archive.item = "Maps\tpack 100% \"new\"\r\nline\xe9\xff";
    archive.recordFolder = "baseq3";
    archive.fileName = "maps%20pack.zip";
    archive.declaredSize = 123456789;
    archive.archive = true;
    archive.whole = true;
    archive.etag = "W/\"a\tb%0A\"\n";
    archive.lastModified = "Tue, 01 Jan 2030 00:00:00 GMT";
    // The first size is the 64-bit maximum, so the full width must survive writing and reading.
    archive.written = {{"baseq3\\maps\\q3dm1\xe9.bsp", 18446744073709551615ull, 133000000000000000ull, "1a2b3c4d", false},
                       {"baseq3\\readme 100%.txt", 0, 0, "", true}};
    archive.madeFolders = {"baseq3", "baseq3\\maps"};
    RecordedFile loose;
    loose.item = "Maps\tpack 100% \"new\"\r\nline\xe9\xff";
    loose.fileName = "q3config.cfg";
    loose.declaredSize = -1;
    loose.written = {{"q3config.cfg", 5, 7, std::string(64, 'f'), false}};
    // Apart from whole, this record keeps every field at its default, so empty strings and empty
    // lists must read back as well.
    RecordedFile empty;
    empty.item = "";
    empty.whole = true;
    record.files = {archive, loose, empty};
    return record;
}

void ExpectSame(const CInstallRecord& a, const CInstallRecord& b)
{
    EXPECT_EQ(a.folder, b.folder);
    // Stopping on a size mismatch keeps the loop from indexing past the shorter list.
    ASSERT_EQ(a.files.size(), b.files.size());
    for (size_t i = 0; i < a.files.size(); ++i) {
        const RecordedFile& x = a.files[i];
        const RecordedFile& y = b.files[i];
        EXPECT_EQ(x.item, y.item);
        EXPECT_EQ(x.recordFolder, y.recordFolder);
        EXPECT_EQ(x.fileName, y.fileName);
        EXPECT_EQ(x.declaredSize, y.declaredSize);
        EXPECT_EQ(x.archive, y.archive);
        EXPECT_EQ(x.whole, y.whole);
        EXPECT_EQ(x.etag, y.etag);
        EXPECT_EQ(x.lastModified, y.lastModified);
        EXPECT_EQ(x.madeFolders, y.madeFolders);
        ASSERT_EQ(x.written.size(), y.written.size());
        for (size_t j = 0; j < x.written.size(); ++j) {
            EXPECT_EQ(x.written[j].path, y.written[j].path);
            EXPECT_EQ(x.written[j].size, y.written[j].size);
            EXPECT_EQ(x.written[j].time, y.written[j].time);
            EXPECT_EQ(x.written[j].check, y.written[j].check);
            EXPECT_EQ(x.written[j].kept, y.written[j].kept);
        }
    }
}

TEST(InstallRecordText, ReadsBackWhatWasWrittenWhateverTheNames)
{
    CInstallRecord record = AwkwardRecord();
    std::string text = FormatInstallRecord(record);
    CInstallRecord read;
    ASSERT_TRUE(ParseInstallRecord(text, read)) << text;
    ExpectSame(record, read);
    // One line per record's part: separators inside fields never split a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 3 + 3 + 2 + 1);
    // The CR in the item and in the etag is written escaped, since a raw CR would be refused when
    // read (the CR LF case below).
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // 24 is the length of the version line with its newline.
    EXPECT_EQ(text.compare(0, 24, "Tavrin install record 1\n"), 0);
    EXPECT_EQ(text.substr(text.size() - 4), "end\n");

    CInstallRecord none;
    none.folder = "D:\\";
    // A record with no files and a drive-root folder reads back the same.
    ASSERT_TRUE(ParseInstallRecord(FormatInstallRecord(none), read));
    ExpectSame(none, read);
}

TEST(InstallRecordText, RefusesWhatIsNoWholeRecord)
{
    const std::string good = FormatInstallRecord(AwkwardRecord());
    // Swaps the first occurrence only; the EXPECT_NE catches a pattern that is absent, which would
    // otherwise leave the good text under test.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each case breaks the good text in one way; since each record has only one text, no sign,
    // blank, leading zero, lower-case hex or escape of a byte that needs none is allowed, and
    // 2147483648 is one past the largest 32-bit declared size.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut inside a line", good.substr(0, good.size() / 2)},
        {"cut before the end", good.substr(0, good.size() - 4)},
        {"end without its line end", good.substr(0, good.size() - 1)},
        {"something after the end", good + "end\n"},
        {"wrong version", replaced("record 1\n", "record 2\n")},
        {"wrong first line", "x" + good},
        {"no folder line", replaced("folder\tC:\\Games\\Quake III Arena\n", "")},
        {"empty folder", replaced("folder\tC:\\Games\\Quake III Arena", "folder\t")},
        {"unknown line", replaced("made\tbaseq3\n", "made\tbaseq3\nmoved\tbaseq3\n")},
        {"empty line", replaced("made\tbaseq3\n", "made\tbaseq3\n\n")},
        {"CR LF line ends", replaced("made\tbaseq3\n", "made\tbaseq3\r\n")},
        {"bad size", replaced("\t18446744073709551615\t", "\t18446744073709551616\t")},
        {"size with a sign", replaced("\t18446744073709551615\t", "\t+5\t")},
        {"declared size beyond 32 bits", replaced("\t123456789\t", "\t2147483648\t")},
        {"declared size with blanks", replaced("\t123456789\t", "\t 123456789\t")},
        {"flag other than 0 or 1", replaced("\t1\t1\tW/", "\t2\t1\tW/")},
        {"field missing", replaced("\t1\t1\tW/", "\t1\tW/")},
        {"field too many", replaced("made\tbaseq3\n", "made\tbaseq3\tx\n")},
        {"bad escape", replaced("%25", "%2")},
        {"escape not hex", replaced("%25", "%G5")},
        {"escape of a plain byte", replaced("%25", "%41")},
        {"escape in lower case", replaced("%0D%0A", "%0d%0a")},
        {"number with a leading zero", replaced("\t123456789\t", "\t0123456789\t")},
        {"minus zero", replaced("\t123456789\t", "\t-0\t")},
        {"wrote before any file", replaced("folder\tC:\\Games\\Quake III Arena\n",
                                           "folder\tC:\\Games\\Quake III Arena\nwrote\ta\t1\t1\t\t0\n")},
        {"wrote after made", replaced("made\tbaseq3\n", "made\tbaseq3\nwrote\ta\t1\t1\t\t0\n")},
        {"path out of the folder", replaced("baseq3\\readme", "..\\..\\readme")},
        {"absolute path", replaced("made\tbaseq3\n", "made\tC:\\Windows\n")},
        {"empty path", replaced("made\tbaseq3\n", "made\t\n")},
    };
    for (const auto& c : cases) {
        // A filled record with a marked folder shows that a refused text neither clears it nor
        // fills it in part.
        CInstallRecord record = AwkwardRecord();
        record.folder = "untouched";
        EXPECT_FALSE(ParseInstallRecord(c.text, record)) << c.what;
        EXPECT_EQ(record.folder, "untouched") << c.what;
        EXPECT_EQ(record.files.size(), 3u) << c.what;
    }
    // The smallest declared size is read.
    CInstallRecord record;
    // -2147483648 is INT32_MIN, the lowest declared size the 32 bits hold, and is accepted while
    // one past the highest is refused.
    EXPECT_TRUE(ParseInstallRecord(replaced("\t123456789\t", "\t-2147483648\t"), record));
    EXPECT_EQ(record.files[0].declaredSize, INT32_MIN);
}

}  // namespace
