// The installation folder as it is now, against what the record says was
// written there.
#include <gtest/gtest.h>

#include <windows.h>

#include "record/folder_listing.h"
#include "record_files.h"
#include "support/test_folder.h"

namespace {

constexpr uint64_t kTime = 133000000000000000ull;  // a day in 2022
constexpr uint64_t kLaterTime = kTime + 10000000;  // a second later

// Names are matched as Windows finds them, so case does not matter, forward slashes stand for
// backslashes and a doubled separator counts as one: "BASEQ3/maps//q3dm1.BSP" finds the file made
// as "Quake\baseq3\Maps\Q3DM1.bsp".
TEST(FolderListing, SeesSizesAndTimesAsWindowsFindsNames)
{
    CTestFolder folder;
    CreateDirectoryA("Quake", nullptr);
    CreateDirectoryA("Quake\\baseq3", nullptr);
    CreateDirectoryA("Quake\\baseq3\\Maps", nullptr);
    // The two files differ in both size and stamp (5 bytes at kTime, none at kLaterTime), so a
    // lookup that returned the other entry's state would fail a check below.
    WriteStampedFile("Quake\\baseq3\\Maps\\Q3DM1.bsp", "12345", kTime);
    WriteStampedFile("Quake\\top.cfg", "", kLaterTime);

    CFolderListing listing("Quake");
    std::optional<FileState> map = listing.StateOf("BASEQ3/maps//q3dm1.BSP");
    ASSERT_TRUE(map);
    // The size is the byte count of what was written, "12345" giving 5.
    EXPECT_EQ(map->size, 5u);
    EXPECT_EQ(map->time, kTime);
    std::optional<FileState> top = listing.StateOf("top.cfg");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->size, 0u);
    EXPECT_EQ(top->time, kLaterTime);
    EXPECT_FALSE(listing.StateOf("baseq3\\maps"));  // a folder is no file
    // A name absent from a folder that exists and a name under a folder that does not exist both
    // give no state.
    EXPECT_FALSE(listing.StateOf("baseq3\\maps\\q3dm2.bsp"));
    EXPECT_FALSE(listing.StateOf("missing\\q3dm1.bsp"));

    // What was listed stays until forgotten.
    WriteStampedFile("Quake\\baseq3\\Maps\\Q3DM2.bsp", "1", kTime);
    // q3dm2 was written after the listing had read the folder, so it is still unknown here; Forget
    // drops what was read, and the next StateOf reads the folder again.
    EXPECT_FALSE(listing.StateOf("baseq3\\maps\\q3dm2.bsp"));
    listing.Forget();
    EXPECT_TRUE(listing.StateOf("baseq3\\maps\\q3dm2.bsp"));

    // The current folder when no folder is given.
    SetCurrentDirectoryA("Quake");
    // An empty folder name reads the current directory, which is put back at the end of the test.
    CFolderListing here("");
    EXPECT_TRUE(here.StateOf("Top.cfg"));
    EXPECT_TRUE(here.StateOf("baseq3\\maps\\q3dm1.bsp"));
    SetCurrentDirectoryA("..");
}

TEST(FolderListing, TellsWhatThePlayerDidToAWrittenFile)
{
    CTestFolder folder;
    // Each recorded file below claims 5 bytes at kTime, and each disk copy differs in one way:
    // touched.pk3 only by its stamp, grown.pk3 only by its size (6 bytes), and gone.pk3 by not
    // existing.
    WriteStampedFile("same.pk3", "12345", kTime);
    WriteStampedFile("touched.pk3", "12345", kLaterTime);
    WriteStampedFile("grown.pk3", "123456", kTime);
    const struct {
        WrittenFile file;
        FileChange change;
        bool asWritten;
    } cases[] = {
        {{"same.pk3", 5, kTime, "", false}, FileChange::asWritten, true},
        {{"touched.pk3", 5, kTime, "", false}, FileChange::changed, false},
        {{"grown.pk3", 5, kTime, "", false}, FileChange::changed, false},
        {{"gone.pk3", 5, kTime, "", false}, FileChange::missing, false},
        // Kept as the player had it: it only has to be there, and it is his.
        {{"grown.pk3", 5, kTime, "", true}, FileChange::changed, true},
        {{"gone.pk3", 5, kTime, "", true}, FileChange::missing, false},
    };
    CFolderListing listing("");
    for (const auto& c : cases) {
        // For a kept file, IsAsWritten asks only that it exists, so a changed one still counts; a
        // missing one does not.
        EXPECT_EQ(ChangeOf(listing, c.file), c.change) << c.file.path << " kept " << c.file.kept;
        EXPECT_EQ(IsAsWritten(listing, c.file), c.asWritten) << c.file.path << " kept " << c.file.kept;
    }
}

// IsInstalled needs the file record whole, its declared size equal to the size passed, and each
// written file as written; b.bsp is 1 byte against a recorded 9 and passes only because it is
// kept.
TEST(FolderListing, InstalledWhenWholeWithItsSizeAndEveryFileAsWritten)
{
    CTestFolder folder;
    WriteStampedFile("a.bsp", "12345", kTime);
    WriteStampedFile("b.bsp", "1", kTime);
    RecordedFile file;
    file.whole = true;
    file.declaredSize = 100;
    file.written = {{"a.bsp", 5, kTime, "", false}, {"b.bsp", 9, kTime, "", true}};
    CFolderListing listing("");
    EXPECT_TRUE(IsInstalled(listing, file, 100));
    EXPECT_FALSE(IsInstalled(listing, file, 101));  // the catalogue's size changed

    RecordedFile cut = file;
    cut.whole = false;
    EXPECT_FALSE(IsInstalled(listing, cut, 100));
    RecordedFile changed = file;
    // One second on a recorded time is enough for the disk copy to count as changed.
    changed.written[0].time = kLaterTime;
    EXPECT_FALSE(IsInstalled(listing, changed, 100));
    RecordedFile lost = file;
    // c.bsp was never made, so one missing file keeps the whole record from being installed.
    lost.written.push_back({"c.bsp", 1, kTime, "", false});
    EXPECT_FALSE(IsInstalled(listing, lost, 100));
    RecordedFile emptyArchive = file;
    emptyArchive.written.clear();
    // With no written files nothing can fail the per-file check, so whole and the size alone
    // decide.
    EXPECT_TRUE(IsInstalled(listing, emptyArchive, 100));
}

}  // namespace
