// Remove against a real installation folder and its record.
#include <gtest/gtest.h>

#include <windows.h>

#include "install/remove_item.h"
#include "record/backup_folder.h"
#include "record/install_record.h"
#include "record_files.h"
#include "support/log_lines.h"
#include "support/memory_window_operations.h"
#include "support/test_folder.h"

namespace {

constexpr uint64_t kTime = 133000000000000000ull;
constexpr uint64_t kLaterTime = kTime + 10000000;

using Lines = std::vector<std::string>;

// "Maps" installed an archive and two loose files below "Quake"; "Skins"
// shares one file with it. The player changed one of Maps' files, deleted
// another, and had an autoexec.cfg of his own that the install backed up.
class RemoveItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* made : {"Quake", "Quake\\baseq3", "Quake\\baseq3\\maps", "Quake\\baseq3\\maps\\empty",
                                 "Quake\\baseq3\\maps\\deeper", "Quake\\baseq3\\maps\\deeper\\empty",
                                 "Quake\\baseq3\\kept", "Quake\\baseq3\\skins"})
            CreateDirectoryA(made, nullptr);
        WriteStampedFile("Quake\\baseq3\\autoexec.cfg", "the player's", kTime);
        ASSERT_TRUE(BackUpFile("Quake", "baseq3\\autoexec.cfg"));

        Written("baseq3\\maps\\a.bsp", "aaaa");
        Written("baseq3\\maps\\b.bsp", "bbbb");
        Written("baseq3\\shared.cfg", "shared");
        Written("baseq3\\autoexec.cfg", "installed");
        Written("readonly.pk3", "pk3");
        Written("baseq3\\skins\\s.tga", "tga");
        SetFileAttributesA("Quake\\readonly.pk3", FILE_ATTRIBUTE_READONLY);
        WriteStampedFile("Quake\\baseq3\\maps\\b.bsp", "bbbb", kLaterTime);
        WriteWholeFile("Quake\\baseq3\\kept\\mine.txt", "the player's");

        record.folder = FullFolderPath("Quake");
        RecordedFile archive = File("Maps", "maps.zip", {"baseq3\\maps\\a.bsp", "baseq3\\maps\\b.bsp",
                                                         "baseq3\\shared.cfg", "baseq3\\autoexec.cfg"});
        archive.archive = true;
        archive.madeFolders = {"baseq3\\maps", "baseq3\\maps\\deeper", "baseq3\\maps\\deeper\\empty",
                               "baseq3\\kept", "baseq3\\maps\\empty"};
        record.Put(archive);
        record.Put(File("Maps", "readonly.pk3", {"readonly.pk3", "gone.pk3"}));
        RecordedFile skins = File("Skins", "skins.zip", {"baseq3\\skins\\s.tga", "BASEQ3/Shared.cfg"});
        skins.madeFolders = {"baseq3\\skins"};
        record.Put(skins);
        ASSERT_TRUE(WriteInstallRecord(record, "Quake"));
        log.Start();
    }

    void Written(const std::string& path, const std::string& content)
    {
        WriteStampedFile("Quake\\" + path, content, kTime);
        sizes[PathKey(path)] = content.size();
    }

    RecordedFile File(const std::string& item, const std::string& name, const Lines& paths)
    {
        RecordedFile file;
        file.item = item;
        file.fileName = name;
        file.declaredSize = 100;
        file.whole = true;
        for (const std::string& path : paths)
            file.written.push_back({path, sizes[PathKey(path)], kTime, "", false});
        return file;
    }

    CTestFolder folder;
    CFreshLog log;
    CMemoryWindowOperations window;
    StopRequest stop{false};
    CInstallRecord record;
    std::map<std::string, uint64_t> sizes;
};

TEST_F(RemoveItemTest, TakesAwayOnlyWhatTheItemInstalledAndNobodyChanged)
{
    EXPECT_EQ(FilesToRemove(record, "Maps"), 5u);  // all but the shared one
    EXPECT_EQ(FilesToRemove(record, "Skins"), 1u);
    EXPECT_EQ(FilesToRemove(record, "Nothing"), 0u);

    RemoveReport report = RemoveItem("Quake", "Maps", window.View(), stop);
    EXPECT_EQ(report.removed, 3u);
    EXPECT_EQ(report.kept, 2u);
    EXPECT_FALSE(report.stopped);
    EXPECT_EQ(report.problem, "");

    EXPECT_FALSE(Exists("Quake\\baseq3\\maps\\a.bsp"));
    EXPECT_FALSE(Exists("Quake\\readonly.pk3"));
    EXPECT_EQ(ReadWholeFile("Quake\\baseq3\\maps\\b.bsp"), "bbbb");
    EXPECT_EQ(ReadWholeFile("Quake\\baseq3\\shared.cfg"), "shared");
    EXPECT_EQ(ReadWholeFile("Quake\\baseq3\\autoexec.cfg"), "the player's");
    EXPECT_FALSE(Exists("Quake\\~tavrin-backup"));
    // Empty made folders go, deepest first; those holding a file stay.
    EXPECT_FALSE(Exists("Quake\\baseq3\\maps\\empty"));
    EXPECT_FALSE(Exists("Quake\\baseq3\\maps\\deeper"));
    EXPECT_TRUE(Exists("Quake\\baseq3\\maps"));
    EXPECT_TRUE(Exists("Quake\\baseq3\\kept\\mine.txt"));
    EXPECT_TRUE(Exists("Quake\\baseq3\\skins\\s.tga"));

    CInstallRecord after = ReadInstallRecord("Quake");
    record.DropItem("Maps");
    EXPECT_EQ(FormatInstallRecord(after), FormatInstallRecord(record));

    EXPECT_EQ(LogLines(), Lines({"-= Remove =-",
                                 "Item name: Maps",
                                 "Removed: baseq3\\maps\\a.bsp",
                                 "Kept changed file: baseq3\\maps\\b.bsp",
                                 "Kept (also installed by another item): baseq3\\shared.cfg",
                                 "Removed: baseq3\\autoexec.cfg",
                                 "Restored from backup: baseq3\\autoexec.cfg",
                                 "Removed: readonly.pk3",
                                 "Removed folder: baseq3\\maps\\deeper\\empty",
                                 "Removed folder: baseq3\\maps\\deeper",
                                 "Removed folder: baseq3\\maps\\empty"}));
    EXPECT_EQ(window.statusHistory, Lines({"Removing Maps", "Removed Maps"}));

    // Once the other item is gone, the shared file goes with the last one.
    log.Start();
    report = RemoveItem("Quake", "Skins", window.View(), stop);
    EXPECT_EQ(report.removed, 2u);
    EXPECT_FALSE(Exists("Quake\\baseq3\\shared.cfg"));
    EXPECT_FALSE(Exists("Quake\\baseq3\\skins"));
    EXPECT_TRUE(ReadInstallRecord("Quake").files.empty());
}

TEST_F(RemoveItemTest, AnUnreadableRecordRemovesNothing)
{
    std::string text = ReadWholeFile("Quake\\~tavrin-record");
    WriteWholeFile("Quake\\~tavrin-record", text.substr(0, text.size() - 4));
    RemoveReport report = RemoveItem("Quake", "Maps", window.View(), stop);
    EXPECT_EQ(report.removed, 0u);
    EXPECT_EQ(report.problem, "damaged");
    EXPECT_TRUE(Exists("Quake\\baseq3\\maps\\a.bsp"));
    EXPECT_TRUE(Exists("Quake\\baseq3\\maps\\empty"));
    EXPECT_EQ(ReadWholeFile("Quake\\~tavrin-record"), text.substr(0, text.size() - 4));
    EXPECT_TRUE(Contains(LogLines(), "The install record is damaged: nothing removed"));
}

TEST_F(RemoveItemTest, AStoppedRemoveLeavesATrueRecord)
{
    stop = true;
    RemoveReport report = RemoveItem("Quake", "Maps", window.View(), stop);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.removed, 0u);
    EXPECT_TRUE(Exists("Quake\\baseq3\\maps\\a.bsp"));
    EXPECT_EQ(FormatInstallRecord(ReadInstallRecord("Quake")), FormatInstallRecord(record));
}

// A file that cannot be deleted while another program holds it is kept,
// and the remove goes on past it.
TEST_F(RemoveItemTest, AFileThatCannotBeDeletedIsKept)
{
    HANDLE held = CreateFileA("Quake\\baseq3\\maps\\a.bsp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RemoveReport report = RemoveItem("Quake", "Maps", window.View(), stop);
    CloseHandle(held);
    EXPECT_EQ(report.removed, 2u);
    EXPECT_EQ(report.kept, 3u);
    EXPECT_TRUE(Contains(LogLines(), "Could not remove: baseq3\\maps\\a.bsp"));
    EXPECT_TRUE(Exists("Quake\\baseq3\\maps\\a.bsp"));
}

}  // namespace
