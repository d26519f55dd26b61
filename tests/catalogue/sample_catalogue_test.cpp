/*
 * Checks the shipped sample catalogue and what signing adds to it against the catalogue readers.
 * Every test calls Load with a text before it reads Catalogue(), so each check sees only that
 * text. The first test scans the sample's tree and header, then looks up every item's description
 * and file records. The second builds a signed copy of the sample and compares everything the
 * readers return for both copies, with LF and with CR LF line ends. The third runs ReadSignedStamp
 * over a table of placements and spellings of the signed line.
 */
#include "catalogue/catalogue_header.h"
#include "support/catalogue_text_fixture.h"
#include "support/whole_file.h"

namespace {

class SampleCatalogueTest : public CatalogueTextTest {};

// The demo serves this file; it has to stay a catalogue that installs.
TEST_F(SampleCatalogueTest, ParsesWithRecordsOnTheLoopbackServer)
{
    Load(ReadWholeFile(TAVRIN_TEST_DATA "/sample_catalogue.txt"));
    ItemsTree tree;
    ASSERT_TRUE(ScanItems(Catalogue(), tree));
    CatalogueHeader header = ReadHeader(Catalogue());
    ASSERT_TRUE(header.valid);
    EXPECT_EQ(header.version.patch, 4);
    EXPECT_NE(header.message.find("3. Install"), std::string::npos);

    EXPECT_EQ(Outline(tree), "[ ] Mods\n"
                             "  [ ] CPMA\n"
                             "  [ ] Defrag\n"
                             "  [ ] OSP\n"
                             "[ ] Maps\n"
                             "  [x] Duel maps\n"
                             "  [ ] Team arena maps\n"
                             "[ ] Configs\n"
                             "  [x] Default config\n"
                             "[ ] Tools\n"
                             "  [ ] SuperHUD Editor\n"
                             "  [ ] Game Scanner\n");
    // Nodes with a negative parent are the groups and carry no records, so only items are looked
    // up.
    for (const NewTreeNode& node : tree.nodes) {
        if (node.parent < 0)
            continue;  // the groups
        // What the window gives back of the name.
        std::string name = node.text.substr(0, 49);
        EXPECT_NE(Catalogue().ItemDescription(name), "") << name;
        std::vector<FileRecord> files = Catalogue().ItemFiles(name);
        ASSERT_FALSE(files.empty()) << name;
        for (const FileRecord& file : files) {
            // rfind at position 0 is a prefix test: only URLs that begin with the loopback address
            // and port pass.
            EXPECT_EQ(file.urlLine.rfind("http://127.0.0.1:4700", 0), 0u) << name;
            EXPECT_GT(file.size, 0) << name;
        }
    }
}

}  // namespace

namespace {

// What the signing adds to every record and after the message block is a
// comment to every reader: the tree, the header and each item read as
// before, CR LF or LF.
TEST_F(SampleCatalogueTest, TheSignedNumberAndTheHashesChangeNothingTheReadersSee)
{
    const std::string plain = ReadWholeFile(TAVRIN_TEST_DATA "/sample_catalogue.txt");
    std::string signedText = plain;
    // The stamp line goes at the start of the line after the one holding "</message>": find the
    // next LF after the tag, then step one past it.
    signedText.insert(signedText.find('\n', signedText.find("</message>")) + 1, "; signed 1797000000\n");
    for (const char* size : {"\n2048\n", "\n4096\n", "\n1024\n", "\n512\n"}) {
        // This points at the closing LF of the first line holding that size, so the hash lands at
        // its end: "2048" becomes "2048;sha256=" and 64 "a"s.
        size_t at = signedText.find(size) + std::string(size).size() - 1;
        signedText.insert(at, ";sha256=" + std::string(64, 'a'));
    }
    for (const char* end : {"\n", "\r\n"}) {
        auto withEnd = [end](std::string text) {
            // Stepping past the whole replacement keeps the LF inside an inserted CR LF from being
            // replaced again: in "a\nb", the LF at 1 becomes CR LF and the search goes on from 3.
            for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += std::string(end).size())
                text.replace(at, 1, end);
            return text;
        };
        auto read = [this](const std::string& text) {
            Load(text);
            ItemsTree tree;
            EXPECT_TRUE(ScanItems(Catalogue(), tree));
            // The outline, the message and every record's folder, size and URL line make one
            // string, so any difference shows in a single comparison.
            std::string seen = Outline(tree) + ReadHeader(Catalogue()).message;
            for (const NewTreeNode& node : tree.nodes)
                for (const FileRecord& file : Catalogue().ItemFiles(node.text))
                    seen += file.folder + "|" + std::to_string(file.size) + "|" + file.urlLine + "\n";
            return seen;
        };
        SCOPED_TRACE(end);
        EXPECT_EQ(read(withEnd(signedText)), read(withEnd(plain)));
    }
}

TEST_F(SampleCatalogueTest, TheSignedNumberIsTheFirstAfterTheMessageBlock)
{
    // The "; signed 7" inside the message block must never be taken as the stamp.
    const std::string head = Lines({"v2.0.4", "u", "1", "<message>", "; signed 7", "</message>"});
    struct Case {
        const char* what;
        std::string text;
        // An empty optional means no stamp is read. 9999999999999999999 still fits in 64 bits,
        // while 18446744073709551616 is 2^64, one past the largest value.
        std::optional<uint64_t> stamp;
    } cases[] = {
        {"right after the block", head + Lines({"; signed 1797000000", "[A]"}), 1797000000},
        {"CR LF", Lines({"v2.0.4", "u", "1", "<message>", "</message>", "; signed 12", "[A]"}, "\r\n"), 12},
        {"after comments and blank lines", head + Lines({"", "; made by hand", "  ", "; signed 5"}), 5},
        {"the first of two", head + Lines({"; signed 5", "; signed 9"}), 5},
        {"the largest that fits", head + "; signed 9999999999999999999\n", 9999999999999999999u},
        {"too long to fit", head + "; signed 18446744073709551616\n", std::nullopt},
        {"inside the message only", head + "[A]\n", std::nullopt},
        {"after the first section line", head + Lines({"[A]", "; signed 5"}), std::nullopt},
        {"no number", head + "; signed \n", std::nullopt},
        {"a sign", head + "; signed -5\n", std::nullopt},
        {"more after the number", head + "; signed 5 today\n", std::nullopt},
        {"another spelling", head + ";signed 5\n", std::nullopt},
        {"no message block", Lines({"v2.0.4", "u", "1", "; signed 5"}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        EXPECT_EQ(ReadSignedStamp(Catalogue()), c.stamp);
    }
}

}  // namespace
