// The record in its folder: read, written, and looked up as Windows compares
// names.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "record/install_record.h"
#include "support/test_folder.h"

namespace {

// Gives a whole file record in baseq3 with one written entry per path, each with size 1, time 2
// and check "ab"; only item, name and paths vary, so tests can tell records apart.
RecordedFile FileOf(const std::string& item, const std::string& fileName, std::vector<std::string> paths)
{
    RecordedFile file;
    file.item = item;
    file.recordFolder = "baseq3";
    file.fileName = fileName;
    file.declaredSize = 10;
    file.whole = true;
    for (const std::string& path : paths)
        file.written.push_back({path, 1, 2, "ab", false});
    return file;
}

TEST(InstallRecordFile, WrittenRecordReadsBackHidden)
{
    CTestFolder folder;
    CreateDirectoryA("Quake", nullptr);
    CInstallRecord record;
    record.folder = FullFolderPath("Quake");
    record.Put(FileOf("Maps", "maps.zip", {"baseq3\\maps\\a.bsp"}));
    // The record goes to ~tavrin-record inside the given folder, hidden, and its bytes are exactly
    // what FormatInstallRecord gives.
    ASSERT_TRUE(WriteInstallRecord(record, "Quake"));
    DWORD attributes = GetFileAttributesA("Quake\\~tavrin-record");
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ReadWholeFile("Quake\\~tavrin-record"), FormatInstallRecord(record));

    // Written again over the hidden one: no side file is left beside it.
    record.Put(FileOf("Skins", "skins.zip", {"baseq3\\skins\\b.tga"}));
    ASSERT_TRUE(WriteInstallRecord(record, "Quake"));
    EXPECT_FALSE(Exists("Quake\\~tavrin-record.download"));
    std::string problem = "unset";
    // A successful read sets the problem to the empty string, which the "unset" start proves.
    CInstallRecord read = ReadInstallRecord("Quake", &problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(FormatInstallRecord(read), FormatInstallRecord(record));
    // The same folder named otherwise is the same folder.
    CharUpperA(&record.folder[0]);
    ASSERT_TRUE(WriteInstallRecord(record, folder.Path() + "\\Quake\\"));
    // Two file records: the Maps one and the Skins one added above.
    EXPECT_EQ(ReadInstallRecord(folder.Path() + "\\quake", &problem).files.size(), 2u);
    EXPECT_EQ(problem, "");
}

// Every case reads an empty record whose folder is the full path of the folder read, while the
// problem text tells missing, damaged and another folder's record apart.
TEST(InstallRecordFile, UnusableRecordReadsAsAnEmptyOneForTheFolder)
{
    CTestFolder folder;
    CInstallRecord elsewhere;
    elsewhere.folder = "C:\\Some\\Other Folder";
    elsewhere.Put(FileOf("Maps", "maps.zip", {"a.bsp"}));
    CInstallRecord here = elsewhere;
    here.folder = folder.Path();
    std::string good = FormatInstallRecord(here);
    const struct {
        const char* what;
        const char* text;  // null: no record at all
        std::string written;
        const char* problem;
    } cases[] = {
        {"missing", nullptr, "", ""},
        {"damaged", "cut", good.substr(0, good.size() - 2), "damaged"},
        {"empty", "", "", "damaged"},
        {"another folder's", "copied", FormatInstallRecord(elsewhere), "another folder's"},
    };
    for (const auto& c : cases) {
        // Deleting first keeps one case's file from leaking into the next and makes the missing
        // case real.
        DeleteFileA("~tavrin-record");
        if (c.text)
            WriteWholeFile("~tavrin-record", c.written);
        std::string problem = "unset";
        CInstallRecord record = ReadInstallRecord("", &problem);
        EXPECT_EQ(problem, c.problem) << c.what;
        EXPECT_EQ(record.folder, folder.Path()) << c.what;
        EXPECT_TRUE(record.files.empty()) << c.what;
    }
    // One held by another program without sharing cannot be read.
    WriteWholeFile("~tavrin-record", good);
    // Share mode 0 denies any other open, so the reader cannot open the file at all and reports
    // "unreadable"; once the handle is closed the same file reads with its one file record.
    HANDLE held = CreateFileA("~tavrin-record", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string problem;
    EXPECT_TRUE(ReadInstallRecord("", &problem).files.empty());
    EXPECT_EQ(problem, "unreadable");
    CloseHandle(held);
    EXPECT_EQ(ReadInstallRecord("", &problem).files.size(), 1u);
    EXPECT_EQ(problem, "");
}

TEST(InstallRecordFile, FoldersAndPaths)
{
    CTestFolder folder;
    // Relative names resolve against the current directory; "." parts and a trailing backslash are
    // dropped except on a drive root.
    EXPECT_EQ(FullFolderPath(""), folder.Path());
    EXPECT_EQ(FullFolderPath("."), folder.Path());
    EXPECT_EQ(FullFolderPath("sub\\"), folder.Path() + "\\sub");
    EXPECT_EQ(FullFolderPath("C:\\"), "C:\\");
    EXPECT_EQ(FullFolderPath("C:\\Games\\.\\Quake\\"), "C:\\Games\\Quake");
    // With no folder the record's path is its bare name, with no leading backslash.
    EXPECT_EQ(InstallRecordPath(""), "~tavrin-record");
    EXPECT_EQ(InstallRecordPath("C:\\Quake"), "C:\\Quake\\~tavrin-record");
    // Slashes become backslashes and a run of separators becomes one.
    EXPECT_EQ(RecordedPath("baseq3/maps//a.bsp"), "baseq3\\maps\\a.bsp");
    EXPECT_EQ(RecordedPath("a\\/b"), "a\\b");
    // PathKey lower-cases every letter, including the bytes above ASCII as this expects, and
    // normalises separators as RecordedPath does.
    EXPECT_EQ(PathKey("BaseQ3/Maps/\xC9T\xC9.bsp"), "baseq3\\maps\\\xE9t\xE9.bsp");
}

TEST(InstallRecord, LooksUpPutsAndDrops)
{
    CInstallRecord record;
    record.Put(FileOf("Maps", "maps.zip", {"baseq3\\maps\\a.bsp", "baseq3\\shared.cfg"}));
    record.Put(FileOf("Maps", "more.zip", {"baseq3\\maps\\b.bsp"}));
    record.Put(FileOf("Skins", "skins.zip", {"BASEQ3/Shared.CFG"}));
    // Find compares item, folder and file name exactly, case included, unlike the paths that Wrote
    // compares.
    ASSERT_NE(record.Find("Maps", "baseq3", "more.zip"), nullptr);
    EXPECT_EQ(record.Find("Maps", "baseq3", "MORE.zip"), nullptr);
    EXPECT_EQ(record.Find("Maps", "", "more.zip"), nullptr);
    EXPECT_EQ(record.Find("Skins", "baseq3", "more.zip"), nullptr);

    // Put replaces the file record of the same item, folder and name.
    RecordedFile replacement = FileOf("Maps", "more.zip", {"baseq3\\maps\\c.bsp"});
    record.Put(replacement);
    // Put replaced the record in place rather than adding a fourth.
    ASSERT_EQ(record.files.size(), 3u);
    EXPECT_EQ(record.Find("Maps", "baseq3", "more.zip")->written[0].path, "baseq3\\maps\\c.bsp");

    // Wrote compares written paths by PathKey, so case and slashes do not matter; the item
    // argument limits it to that item's records, and a folder that only holds written files does
    // not count.
    EXPECT_TRUE(record.Wrote("baseq3/maps/A.BSP"));
    EXPECT_FALSE(record.Wrote("baseq3\\maps\\a.bsp", "Maps"));
    EXPECT_TRUE(record.Wrote("baseq3\\shared.cfg", "Maps"));
    EXPECT_TRUE(record.Wrote("baseq3\\shared.cfg", "Skins"));
    EXPECT_FALSE(record.Wrote("baseq3\\maps"));

    // DropItem takes every file record of the item, two here.
    record.DropItem("Maps");
    ASSERT_EQ(record.files.size(), 1u);
    EXPECT_EQ(record.files[0].item, "Skins");
}

}  // namespace
