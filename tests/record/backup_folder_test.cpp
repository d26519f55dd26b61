// The player's files that an install replaces, kept aside and put back.
#include <gtest/gtest.h>

#include <windows.h>

#include "record/backup_folder.h"
#include "support/test_folder.h"

namespace {

TEST(BackupFolder, KeepsThePlayersFileAndPutsItBack)
{
    CTestFolder folder;
    CreateDirectoryA("Quake", nullptr);
    CreateDirectoryA("Quake\\baseq3", nullptr);
    WriteWholeFile("Quake\\baseq3\\autoexec.cfg", "mine");
    WriteWholeFile("Quake\\top.cfg", "top");

    ASSERT_TRUE(BackUpFile("Quake", "baseq3/autoexec.cfg"));
    EXPECT_FALSE(Exists("Quake\\baseq3\\autoexec.cfg"));
    EXPECT_EQ(ReadWholeFile("Quake\\~tavrin-backup\\baseq3\\autoexec.cfg"), "mine");
    EXPECT_TRUE(GetFileAttributesA("Quake\\~tavrin-backup") & FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(BackUpFile("Quake", "top.cfg"));
    EXPECT_EQ(ReadWholeFile("Quake\\~tavrin-backup\\top.cfg"), "top");

    // Nothing is put back over a file that is there, nor where no backup is.
    WriteWholeFile("Quake\\baseq3\\autoexec.cfg", "installed");
    EXPECT_FALSE(RestoreBackup("Quake", "baseq3\\autoexec.cfg"));
    EXPECT_EQ(ReadWholeFile("Quake\\baseq3\\autoexec.cfg"), "installed");
    EXPECT_FALSE(RestoreBackup("Quake", "baseq3\\other.cfg"));
    EXPECT_FALSE(BackUpFile("Quake", "baseq3\\other.cfg"));

    DeleteFileA("Quake\\baseq3\\autoexec.cfg");
    ASSERT_TRUE(RestoreBackup("Quake", "BASEQ3\\autoexec.cfg"));
    EXPECT_EQ(ReadWholeFile("Quake\\baseq3\\autoexec.cfg"), "mine");
    // The backup's folders go once they are empty; one still in use stays.
    EXPECT_FALSE(Exists("Quake\\~tavrin-backup\\baseq3"));
    EXPECT_TRUE(Exists("Quake\\~tavrin-backup\\top.cfg"));
    DeleteFileA("Quake\\top.cfg");
    ASSERT_TRUE(RestoreBackup("Quake", "top.cfg"));
    EXPECT_FALSE(Exists("Quake\\~tavrin-backup"));
}

TEST(BackupFolder, ASecondBackupOfOnePathGoesBesideTheFirst)
{
    CTestFolder folder;
    CreateDirectoryA("maps", nullptr);
    WriteWholeFile("maps\\q3dm1.bsp", "first");
    ASSERT_TRUE(BackUpFile("", "maps\\q3dm1.bsp"));
    WriteWholeFile("maps\\q3dm1.bsp", "second");
    ASSERT_TRUE(BackUpFile("", "maps\\q3dm1.bsp"));
    EXPECT_EQ(ReadWholeFile("~tavrin-backup\\maps\\q3dm1.bsp"), "first");
    EXPECT_EQ(ReadWholeFile("~tavrin-backup\\maps\\q3dm1.bsp.2"), "second");

    // The newest goes back first, as the installs are undone.
    ASSERT_TRUE(RestoreBackup("", "maps\\q3dm1.bsp"));
    EXPECT_EQ(ReadWholeFile("maps\\q3dm1.bsp"), "second");
    DeleteFileA("maps\\q3dm1.bsp");
    ASSERT_TRUE(RestoreBackup("", "maps\\q3dm1.bsp"));
    EXPECT_EQ(ReadWholeFile("maps\\q3dm1.bsp"), "first");
    EXPECT_FALSE(Exists("~tavrin-backup"));
    // Its folder is made again when the install took it away.
    ASSERT_TRUE(BackUpFile("", "maps\\q3dm1.bsp"));
    DeleteFileA("maps\\q3dm1.bsp");
    RemoveDirectoryA("maps");
    ASSERT_TRUE(RestoreBackup("", "maps\\q3dm1.bsp"));
    EXPECT_EQ(ReadWholeFile("maps\\q3dm1.bsp"), "first");
}

}  // namespace
