/*
 * Tests the catalogue's two lookups, ItemDescription and ItemFiles, and the record-line helpers
 * they are built on. Each fixture test loads a text with Load and asks for items by name; FilesOf
 * splits the returned records into parallel vectors so that one field can be compared at a time.
 * The cases cover the worked example, CR LF twins, where "[name]" is first found, texts that end
 * inside a section, and randomly assembled texts checked against the line-by-line reading in
 * text_reading. The RecordLines tests call CutComment, Sha256Comment, ClassifyLine and SplitUrls
 * directly, with no fixture.
 */
#include <random>
#include <vector>

#include "catalogue/record_lines.h"
#include "support/catalogue_text_fixture.h"
#include "text_reading.h"
#include "worked_example.h"

namespace {

using Strings = std::vector<std::string>;
using Sizes = std::vector<int32_t>;

// Index i of every vector belongs to the same record, in the order ItemFiles returned them.
struct Records {
    Strings folders;
    Strings urlLines;
    Sizes sizes;
};

class ItemLookupTest : public CatalogueTextTest {
protected:
    // Each call runs a fresh ItemFiles lookup, so calling it twice also tests that nothing is kept
    // between lookups.
    Records FilesOf(const std::string& name)
    {
        Records records;
        for (const FileRecord& file : Catalogue().ItemFiles(name)) {
            records.folders.push_back(file.folder);
            records.urlLines.push_back(file.urlLine);
            records.sizes.push_back(file.size);
        }
        return records;
    }
};

TEST_F(ItemLookupTest, WorkedExampleDescriptionsAndRecords)
{
    Load(WorkedExample());
    EXPECT_EQ(Catalogue().ItemDescription("Map pack"), "Twenty maps for duels.");
    // An item can have records and still an empty description; "Maps" has neither description nor
    // records.
    EXPECT_EQ(Catalogue().ItemDescription("Config"), "");
    EXPECT_EQ(Catalogue().ItemDescription("Maps"), "");

    Records mapPack = FilesOf("Map pack");
    EXPECT_EQ(mapPack.folders, Strings({"baseq3", "maps"}));
    EXPECT_EQ(mapPack.sizes, Sizes({5000000, 2000}));
    // A URL line with two addresses separated by a space stays whole here; splitting it is
    // SplitUrls's job.
    EXPECT_EQ(mapPack.urlLines,
              Strings({"http://127.0.0.1:47001/files/maps.zip http://127.0.0.1:47002/files/maps.zip",
                       "http://127.0.0.1:47001/files/more.zip"}));

    Records config = FilesOf("Config");
    // A record whose folder line is a lone "-" still counts, with an empty folder.
    EXPECT_EQ(config.folders, Strings({""}));
    EXPECT_EQ(config.sizes, Sizes({300}));
    EXPECT_EQ(config.urlLines, Strings({"http://127.0.0.1:47001/files/q3config.cfg"}));

    Records maps = FilesOf("Maps");
    EXPECT_TRUE(maps.folders.empty() && maps.urlLines.empty() && maps.sizes.empty());
}

// The lookups keep nothing between calls: each gives its own item's records.
TEST_F(ItemLookupTest, EachLookupGivesOnlyItsOwnRecords)
{
    Load(WorkedExample());
    Strings urlLines = FilesOf("Map pack").urlLines;
    // Config's lookup falls between two lookups of Map pack, so a lookup that carried state over
    // would change the second result.
    Sizes sizes = FilesOf("Config").sizes;
    EXPECT_EQ(urlLines.size(), 2u);
    EXPECT_EQ(urlLines, FilesOf("Map pack").urlLines);
    EXPECT_EQ(sizes, Sizes({300}));
}

// The same section written with LF and with CR LF line ends: the records are
// the same; only a description keeps its CRs.
TEST_F(ItemLookupTest, CrLfRecordsAreThoseOfTheLfTwin)
{
    // Lines joins the same lines with the given line end, so the LF and CR LF texts differ only in
    // their line ends.
    auto section = [](const std::string& end) {
        return Lines({"[Pack]", "{Twenty maps", "for duels.}", "-baseq3 ; where it goes", "10",
                      "http://127.0.0.1:47001/files/a.zip", "", "-maps", "20",
                      "http://127.0.0.1:47001/files/b.zip", "[Other]", "{}", "", "-x", "30",
                      "http://127.0.0.1:47001/files/c.zip", "<items>", "[Pack]", "[Other]"},
                     end);
    };

    Load(section("\n"));
    // Description lines are joined with nothing between them: "Twenty maps" and "for duels." give
    // "Twenty mapsfor duels.".
    EXPECT_EQ(Catalogue().ItemDescription("Pack"), "Twenty mapsfor duels.");
    Records pack = FilesOf("Pack");  // the empty line ends the records
    // The folder line "-baseq3 ; where it goes" loses its comment and the blanks before it.
    EXPECT_EQ(pack.folders, Strings({"baseq3"}));
    EXPECT_EQ(pack.urlLines, Strings({"http://127.0.0.1:47001/files/a.zip"}));
    Records other = FilesOf("Other");  // the empty line before the record is passed over
    EXPECT_EQ(other.folders, Strings({"x"}));
    EXPECT_EQ(other.sizes, Sizes({30}));

    Load(section("\r\n"));
    // The CR ending "{Twenty maps" stays inside the description; the one after "}" falls outside
    // it.
    EXPECT_EQ(Catalogue().ItemDescription("Pack"), "Twenty maps\rfor duels.");
    // The line that was blank is now a lone CR, which ClassifyLine on its own calls Skipped, yet
    // Pack's records still stop at it, as they do in the LF text.
    pack = FilesOf("Pack");
    EXPECT_EQ(pack.folders, Strings({"baseq3"}));
    EXPECT_EQ(pack.sizes, Sizes({10}));
    EXPECT_EQ(pack.urlLines, Strings({"http://127.0.0.1:47001/files/a.zip"}));
    other = FilesOf("Other");
    EXPECT_EQ(other.folders, Strings({"x"}));
    EXPECT_EQ(other.sizes, Sizes({30}));
    EXPECT_EQ(other.urlLines, Strings({"http://127.0.0.1:47001/files/c.zip"}));
}

TEST_F(ItemLookupTest, KeyIsFoundWhereverItFirstOccurs)
{
    // The message mentions [Pack] before its section does.
    Load(Lines({"v2.0.4", "u", "1", "<message>", "Try [Pack] now", "{Message text}", "-m", "1",
                "http://127.0.0.1:47001/m", "</message>", "[Pack]", "{Real}", "-p", "2",
                "http://127.0.0.1:47001/p", "<items>", "[Pack]", "[Loose]", "{Tail}", "-t",
                "3", "http://127.0.0.1:47001/t"}));
    // The first "[Pack]" is in the message line, so the description and records come from the
    // lines after it, not from Pack's own section.
    EXPECT_EQ(Catalogue().ItemDescription("Pack"), "Message text");
    EXPECT_EQ(FilesOf("Pack").folders, Strings({"m"}));
    // Without a section of its own an entry reads the lines after itself.
    EXPECT_EQ(Catalogue().ItemDescription("Loose"), "Tail");
    EXPECT_EQ(FilesOf("Loose").urlLines, Strings({"http://127.0.0.1:47001/t"}));
}

TEST_F(ItemLookupTest, RecordsBetweenCommentsAndBlanks)
{
    // Comments and blanks before the first record, comments after a folder, size or URL, and the
    // skipped lines between records are all passed over; "0x10" reads as 16. The third record,
    // after "xy", is not among A's.
    Load(Lines({"[A]", "{Two files}", "; before the first record", "", "-one ;c", "1 ; bytes",
                "http://127.0.0.1:47001/1 ; first", "\t; note", " x ", "-two", "0x10",
                "http://127.0.0.1:47001/2", "xy", "-three", "3", "http://127.0.0.1:47001/3"}));
    Records a = FilesOf("A");
    EXPECT_EQ(a.folders, Strings({"one", "two"}));
    EXPECT_EQ(a.sizes, Sizes({1, 16}));
    EXPECT_EQ(a.urlLines, Strings({"http://127.0.0.1:47001/1", "http://127.0.0.1:47001/2"}));
}

TEST_F(ItemLookupTest, TextEndingInsideASection)
{
    struct Case {
        const char* what;
        std::string text;
        std::string description;
        size_t records;
    } cases[] = {
        {"no closing brace", "[A]\n{Never closed\n-a\n1\nhttp://127.0.0.1:47001/a\n",
         "Never closed-a1http://127.0.0.1:47001/a", 0},
        {"head line only", "[A]", "", 0},
        {"nothing after the description", "[A]\n{d}\n", "d", 0},
        {"nothing after the description but comments", "[A]\n{d}\n\n;c\n", "d", 0},
        {"record cut short", "[A]\n{d}\n-a\n", "d", 1},
        {"last record without LF", "[A]\n{d}\n-a\n5\nhttp://127.0.0.1:47001/a", "d", 1},
        {"a line of '*' after a skipped line", "[A]\n{d}\n-a\n5\nu\nx\n*\n-b\n6\nv\n", "d", 1},
    };
    // The last case depends on ReadLine returning "*" past the end: a line holding only "*" reads
    // the same, so "-b" is never reached. In "record cut short", the record counts even though its
    // size and URL lines are missing.
    for (const Case& c : cases) {
        Load(c.text);
        EXPECT_EQ(Catalogue().ItemDescription("A"), c.description) << c.what;
        EXPECT_EQ(FilesOf("A").folders.size(), c.records) << c.what;
    }
}

// "[name]" is looked for as it stands, brackets and line ends in the name
// included; its first occurrence wins, even inside a longer run of brackets.
TEST_F(ItemLookupTest, NamesHoldingBracketsFindTheirFirstOccurrence)
{
    struct Case {
        const char* what;
        std::string text;
        std::string name;
        std::string description;
        Strings folders;
    } cases[] = {
        {"a \"[\" inside", "[[a]\n{Inner}\n-i\n1\nu\n", "[a", "Inner", {"i"}},
        {"a \"]\" inside", "[a]\n{Plain}\n[a]b]\n{Closing}\n-c\n1\nu\n", "a]b", "Closing", {"c"}},
        {"only \"]\"", "x[]]\n{Close}\n", "]", "Close", {}},
        {"empty name", "v\nx[]y\n{Empty}\n-e\n2\nu\n", "", "Empty", {"e"}},
        {"a line end inside", "[a\n[b]\n{B}\n-b\n3\nu\n", "a\n[b", "b]{B", {"b"}},
        {"the pair before the name's start", "[b]\n[a[b]\n{Second}\n", "a[b", "Second", {}},
        {"the same pair in other company first", "zz[b]\n[a[b]\n{Later}\n", "a[b", "Later", {}},
        {"inside a longer run of brackets", "[[[a]]]\n{Run}\n", "[a]", "Run", {}},
        {"a name that is only a prefix", "[ab]\n{No}\n", "a", "", {}},
        {"a name found in the text before its section", "x [a] y\n[a]\n{first}\n", "a", "a]{first", {}},
    };
    // Each case is checked twice: against its expected values and against the line-by-line reading
    // of the same text.
    for (const Case& c : cases) {
        Load(c.text);
        EXPECT_EQ(Catalogue().ItemDescription(c.name), c.description) << c.what;
        EXPECT_EQ(FilesOf(c.name).folders, c.folders) << c.what;
        EXPECT_EQ(Catalogue().ItemDescription(c.name), text_reading::Description(c.text, c.name)) << c.what;
        EXPECT_TRUE(text_reading::SameRecords(Catalogue().ItemFiles(c.name), text_reading::Files(c.text, c.name)))
            << c.what;
    }
}

// Texts put together from the lines a catalogue holds, good and bad, with
// either line end: every lookup gives what reading the text line by line
// gives. Sections here share their lines in every way: a head inside a
// description, records that run into the next section, skipped lines and
// end marks among them.
TEST_F(ItemLookupTest, LookupsGiveWhatReadingTheTextGives)
{
    // Fragments of good and bad catalogue lines; heads, descriptions, record lines, comments, end
    // marks and list entries are mixed freely.
    const std::string lines[] = {"[a]", "[b]", "[a][b]", "x [a] y", "[[a]", "[a]b]", "[]", "{d}", "{", "}",
                                 "x}y", "}{", "-f", "-", "-f ;c", "1", "0x10", "u v", "; c", "", " ", "x",
                                 "*", "*x", "#g;", "<items>", "[a]+", "\t; note", "--"};
    // "missing" never occurs in any fragment, and "" can only match the fragment "[]".
    const std::string names[] = {"a", "b", "", "[a", "a]b", "g", "a][b", "missing"};
    // A fixed seed makes every round, and any failing text, repeat on each run.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string loaded;
        // Each text has between 1 and 24 lines.
        int count = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i)
            loaded += lines[random() % std::size(lines)] + (random() % 3 == 0 ? "\r\n" : "\n");
        // About one text in four loses its last byte, which is always the line end just added.
        if (random() % 4 == 0)
            loaded.pop_back();  // no line end after the last line
        // Not loaded as a seed: the fuzz target makes such texts itself.
        CCatalogue catalogue(loaded);
        for (const std::string& name : names) {
            // ASSERT stops at the first mismatch, printing the name and the whole text that
            // produced it.
            ASSERT_EQ(catalogue.ItemDescription(name), text_reading::Description(loaded, name))
                << "[" << name << "] in:\n" << loaded;
            ASSERT_TRUE(text_reading::SameRecords(catalogue.ItemFiles(name), text_reading::Files(loaded, name)))
                << "[" << name << "] in:\n" << loaded;
        }
    }
}

// Cuts at the first ";" and drops the trailing spaces and tabs, but not a CR. A line of blanks
// keeps one byte, so "   " gives " ", while a line that starts with ";" gives "".
TEST(RecordLines, CutCommentKeepsTheFirstByte)
{
    struct Case {
        const char* line;
        const char* cut;
    } cases[] = {
        {"-maps ; comment", "-maps"}, {"-maps\t \t", "-maps"}, {"   ", " "},
        {"; all comment", ""},        {"-maps \r", "-maps \r"}, {"a;b;c", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutComment(c.line), c.cut) << c.line;
}

// A hash is taken only from ";sha256=" placed right after the size, with blanks allowed before the
// ";" and after the digits, and exactly 64 hex digits. Upper-case digits are lowered, and any
// other form gives "". WithoutCr runs first, so a trailing CR does not get in the way.
TEST(RecordLines, Sha256CommentIsTakenOnlyWhole)
{
    const std::string hex(64, 'a');
    const std::string upper = "0123456789ABCDEF" + std::string(48, 'F');
    struct Case {
        std::string line;
        std::string sha256;
    } cases[] = {
        {"1000;sha256=" + hex, hex},
        {"1000 ;sha256=" + upper + " \t", "0123456789abcdef" + std::string(48, 'f')},
        {"1000;sha256=" + hex + "\r", hex},
        {"1000", ""},
        {"1000;sha256=" + hex.substr(1), ""},           // 63 digits
        {"1000;sha256=" + hex + "a", ""},               // 65
        {"1000;sha256=" + hex.substr(1) + "g", ""},     // not hex
        {"1000;sha256=" + hex.substr(2) + " a", ""},    // a blank inside
        {"1000; sha256=" + hex, ""},
        {"1000;SHA256=" + hex, ""},
        {"1000;md5=0;sha256=" + hex, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sha256Comment(WithoutCr(c.line)), c.sha256) << c.line;

    // Read with its record; every other reader sees the size alone.
    CCatalogue catalogue("[Map]\n{A map.}\n-baseq3\n1000;sha256=" + hex + "\r\nhttp://a/map.pk3\n-\n5\nhttp://a/b.cfg\n");
    // The size line ends in CR LF and carries the hash, yet its size still reads as 1000; the
    // second record has no hash comment, so its sha256 stays empty.
    std::vector<FileRecord> records = catalogue.ItemFiles("Map");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].size, 1000);
    EXPECT_EQ(records[0].sha256, hex);
    EXPECT_EQ(records[1].sha256, "");
}

// A "-" as the first byte starts a record. An empty line, a line of spaces alone, a "[" head, or a
// "-" after a blank ends the records. A line that also holds a CR or tab, a comment, or any other
// text is skipped.
TEST(RecordLines, ClassifyLine)
{
    struct Case {
        const char* line;
        RecordLine kind;
    } cases[] = {
        {"-maps", RecordLine::NextRecord}, {"-", RecordLine::NextRecord},
        {"\r", RecordLine::Skipped},       {" \t\r ", RecordLine::Skipped},
        {"  ; note", RecordLine::Skipped}, {"x", RecordLine::Skipped},
        {"", RecordLine::End},             {"   ", RecordLine::End},
        {"[Next item]", RecordLine::End},  {" -maps", RecordLine::End},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyLine(c.line), c.kind) << c.line;
}

// Splits at every single space, so doubled, leading or trailing spaces give empty strings, and an
// empty line gives one empty URL; a tab does not split.
TEST(RecordLines, SplitUrlsAtEachSpace)
{
    struct Case {
        const char* line;
        Strings urls;
    } cases[] = {
        {"http://a/x.zip", {"http://a/x.zip"}},
        {"http://a/x.zip http://b/x.zip", {"http://a/x.zip", "http://b/x.zip"}},
        {"http://a/x.zip  http://b/x.zip", {"http://a/x.zip", "", "http://b/x.zip"}},
        {"http://a/x.zip ", {"http://a/x.zip", ""}},
        {" http://a/x.zip", {"", "http://a/x.zip"}},
        {"", {""}},
        {"http://a/x.zip\thttp://b/x.zip", {"http://a/x.zip\thttp://b/x.zip"}},  // only a space parts them
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitUrls(c.line), c.urls) << c.line;
}

}  // namespace
