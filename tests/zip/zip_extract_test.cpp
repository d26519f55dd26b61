/*
 * Tests of ZipExtractToFile against fixture archives opened through CArchive: contents, times and
 * attributes, folder entries, relative targets, replacement, passwords, failures and entries whose
 * data overlap. Each test makes its own CTestFolder, and making one makes it the current folder,
 * as the relative-target test shows. A result code is checked at each step, and the file system is
 * then checked, often by listing the whole folder. Read-only attributes set on the way are cleared
 * again before the test ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/file_system.h"
#include "support/file_tree.h"
#include "support/test_folder.h"
#include "support/zip_support.h"

namespace {

// Extracts every entry below the folder, as the install run does.
void ExtractAll(CArchive& archive, const std::string& folder)
{
    // Looking up entry -1 yields the archive's entry count in its index, so the loop covers
    // entries 0 to count-1 in the archive's order.
    int32_t count = archive.Entry(-1).index;
    for (int32_t i = 0; i < count; ++i) {
        // Entry names are joined with '/' as they stand, so a name ending in a separator becomes a
        // folder below the target folder.
        std::string target = folder + "/" + archive.Entry(i).name;
        EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), i, target.c_str())) << target;
    }
}

}  // namespace

TEST(ZipExtract, EveryKindOfEntryArrivesWholeWithItsTimes)
{
    CTestFolder folder;
    CArchive archive("basic.zip");
    ExtractAll(archive, folder.Path());
    // Tokyo is UTC+9, so 12:00 there is 03:00 UTC; every listed file must carry this one instant
    // as both its modification and its access time.
    const uint64_t stamp = UtcTicks(2000, 6, 15, 3, 0, 0);  // 12:00 in Tokyo
    const struct {
        const char* path;
        // A null original means the entry must arrive with no bytes, compared against an empty
        // string.
        const char* original;
    } files[] = {
        {"stored.txt", "stored.txt"},
        {"deflated.bin", "deflated.bin"},
        {"random.bin", "random.bin"},
        {"empty.txt", nullptr},
        {"nested\\deeper\\file.txt", "file.txt"},
    };
    for (const auto& f : files) {
        std::string path = folder.File(f.path);
        FileFacts facts = FactsOf(path);
        EXPECT_EQ(stamp, facts.modificationTime) << f.path;
        EXPECT_EQ(stamp, facts.accessTime) << f.path;
        EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, facts.attributes) << f.path;
        // The nested entry is compared with the fixture's original "file.txt", so the two folder
        // levels must be made while it is written.
        EXPECT_EQ(f.original ? Original(f.original) : std::string(), ReadWholeFile(path)) << f.path;
    }
    EXPECT_EQ(0u, FactsOf(folder.File("empty.txt")).size);
    EXPECT_TRUE(FactsOf(folder.File("folder")).attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(ZipExtract, AttributesAndTimesReachTheFiles)
{
    CTestFolder folder;
    CArchive archive("hosts.zip");
    // Each entry of hosts.zip at indices 0 to 4 goes to its own name below the folder; the checks
    // after the loop read the attributes each one left.
    for (int32_t index : {0, 1, 2, 3, 4})
        EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), index, (folder.Path() + "/" + archive.Entry(index).name).c_str()));
    EXPECT_TRUE(FactsOf(folder.File("unixdir")).attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(FactsOf(folder.File("unix644.txt")).attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(FactsOf(folder.File("unix444.txt")).attributes & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(FactsOf(folder.File("dos21.txt")).attributes & FILE_ATTRIBUTE_READONLY);
    // 0x26 is FILE_ATTRIBUTE_ARCHIVE (0x20) plus SYSTEM (0x04) plus HIDDEN (0x02), so every stored
    // DOS bit must reach the file with nothing added.
    EXPECT_EQ(0x26u, FactsOf(folder.File("dos26.txt")).attributes);
    EXPECT_EQ("444", ReadWholeFile(folder.File("unix444.txt")));

    CArchive times("times.zip");
    int32_t index = times.Find("ut7.txt");
    ASSERT_EQ(zipOk, ZipExtractToFile(times.Handle(), index, (folder.Path() + "\\ut7.txt").c_str()));
    FileFacts facts = FactsOf(folder.File("ut7.txt"));
    // The two times differ by 60 seconds, so a mix-up between modification and access time fails
    // one of these checks.
    EXPECT_EQ(UnixTicks(unix2010), facts.modificationTime);
    EXPECT_EQ(UnixTicks(unix2010 + 60), facts.accessTime);
    SetFileAttributesA(folder.File("unix444.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(folder.File("dos21.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ZipExtract, AFolderEntryMakesTheWholeChainAndNoFile)
{
    CTestFolder folder;
    CArchive archive("hosts.zip");
    // The target mixes '\\' and '/' and ends in a separator; neither Q3 nor maps exists yet, so
    // both levels must be created.
    std::string target = folder.Path() + "\\Q3/maps/";
    EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 0, target.c_str()));
    EXPECT_TRUE(FactsOf(folder.File("Q3")).attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(FactsOf(folder.File("Q3\\maps")).attributes & FILE_ATTRIBUTE_DIRECTORY);
    // A folder entry given a relative target lands below the current folder.
    EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 5, "one/two"));
    EXPECT_TRUE(FactsOf(folder.File("one\\two")).attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Java and .NET tools mark no folder attribute: the name says it is one.
TEST(ZipExtract, ANameEndingInASeparatorIsAFolderWhateverItsAttributes)
{
    CTestFolder folder;
    CArchive archive("hosts.zip");
    // Neither "a" nor "notdir" exists beforehand; the trailing '/' in the target alone must make
    // notdir a folder.
    EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 6, (folder.Path() + "\\a\\notdir/").c_str()));
    EXPECT_TRUE(FactsOf(folder.File("a\\notdir")).attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(ZipExtract, RelativeTargetsLieBelowTheFolderCurrentAtOpen)
{
    CTestFolder folder;
    CArchive archive("basic.zip");
    // The current folder changes after the archive was opened, yet the relative target must
    // resolve below the first folder and nothing may appear here.
    CTestFolder elsewhere;  // now the current folder
    EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 0, "rel/stored.txt"));
    EXPECT_EQ(Original("stored.txt"), ReadWholeFile(folder.File("rel\\stored.txt")));
    EXPECT_FALSE(Exists(elsewhere.File("rel")));
}

TEST(ZipExtract, ExistingTargetsAreReplacedUnlessReadOnly)
{
    CTestFolder folder;
    CArchive archive("basic.zip");
    std::string target = folder.File("stored.txt");
    WriteWholeFile(target, std::string(5000, 'x'));
    // The old file is 5000 bytes of 'x'; matching the original exactly proves no tail of the
    // longer old file survives.
    EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 0, target.c_str()));
    EXPECT_EQ(Original("stored.txt"), ReadWholeFile(target));

    WriteWholeFile(target, "keep");
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    // A read-only target is refused with zipCannotOpenFile and keeps its four bytes.
    EXPECT_EQ(zipCannotOpenFile, ZipExtractToFile(archive.Handle(), 0, target.c_str()));
    EXPECT_EQ("keep", ReadWholeFile(target));
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ZipExtract, EncryptedEntriesNeedTheirPassword)
{
    CTestFolder folder;
    const struct {
        const char* password;
        ZipResult result;
    } cases[] = {{nullptr, zipPasswordRequired}, {"wrong", zipPasswordRequired}, {"tavrin", zipOk}};
    for (const auto& c : cases) {
        // The archive is reopened for each case because the password is given when it is opened.
        CArchive archive("encrypted.zip", c.password);
        std::string target = folder.File("secret.txt");
        EXPECT_EQ(c.result, ZipExtractToFile(archive.Handle(), 0, target.c_str())) << c.password;
        EXPECT_EQ(c.result == zipOk, Exists(target)) << c.password;
        if (c.result == zipOk) {
            EXPECT_EQ(Original("secret.txt"), ReadWholeFile(target));
        }
    }
}

// An entry is written beside its target and takes its place only whole and
// with its checksum matched: whatever stops it, the player's file stays as
// it was, a missing one stays missing, and no side file is left.
TEST(ZipExtract, AnEntryThatFailsLeavesTheOldFileAndNoSideFile)
{
    // The stop flag is set before extraction begins, so the basic.zip case must end with
    // zipStopped.
    std::atomic<bool> stopped(true);
    const struct {
        const char* fixture;
        const char* name;
        const std::atomic<bool>* stop;
        ZipResult result;
    } cases[] = {
        {"encrypted.zip", "secret.txt", nullptr, zipPasswordRequired},
        {"truncated.zip", "truncated.bin", nullptr, zipInflateFailed},
        {"badcrc.zip", "badcrc.txt", nullptr, zipInflateFailed},
        {"basic.zip", "stored.txt", &stopped, zipStopped},
    };
    for (const auto& c : cases) {
        for (bool oldFile : {false, true}) {
            SCOPED_TRACE(std::string(c.fixture) + (oldFile ? " over an old file" : " with none there"));
            CTestFolder folder;
            CArchive archive(c.fixture);
            // The target lies in "sub"; in the case with no old file that folder does not exist
            // beforehand.
            std::string target = folder.File(std::string("sub\\") + c.name);
            if (oldFile) {
                CreateDirectoryA(folder.File("sub").c_str(), nullptr);
                WriteWholeFile(target, "the player's own bytes");
            }
            EXPECT_EQ(c.result, ZipExtractToFile(archive.Handle(), archive.Find(c.name), target.c_str(), c.stop));
            std::vector<std::string> left;
            ListTree(folder.Path(), &left);
            if (oldFile) {
                EXPECT_EQ("the player's own bytes", ReadWholeFile(target));
                // Only the folder and the old file may remain, which rules out a leftover side
                // file.
                EXPECT_EQ(std::vector<std::string>({folder.File("sub"), target}), left);
            } else {
                EXPECT_FALSE(Exists(target));
                // With no old file, a created "sub" may stay, but no file of any kind may.
                for (const std::string& path : left)
                    EXPECT_TRUE(FactsOf(path).attributes & FILE_ATTRIBUTE_DIRECTORY) << path;
            }
        }
    }
}

// An entry is always written beside its target, so a kill never leaves a
// cut file under the entry's name. A side name that a dead run left goes;
// one that a live instance holds is never opened, and the next is used.
TEST(ZipExtract, SideNamesOfADeadRunAreReclaimedAndALiveOnesStay)
{
    CTestFolder folder;
    CArchive archive("basic.zip");
    std::string target = folder.File("stored.txt");
    // Side names are the target plus ".unpacking", then numbered ones such as ".1.unpacking".
    std::string dead = target + ".unpacking";
    std::string live = target + ".1.unpacking";
    WriteWholeFile(dead, "a killed run's");
    WriteWholeFile(live, "another instance's");
    // Share mode 0 keeps every other open of the live side file from succeeding while held is
    // alive.
    CFileHandle held = OwnHandle(CreateFileA(live.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 0, target.c_str()));
    EXPECT_EQ(Original("stored.txt"), ReadWholeFile(target));
    held.reset();
    EXPECT_EQ("another instance's", ReadWholeFile(live));
    std::vector<std::string> left;
    ListTree(folder.Path(), &left);
    // The dead side file is gone and any further side name used is gone too; only the target and
    // the held file remain.
    EXPECT_EQ((std::vector<std::string>{target, live}), left);
}

TEST(ZipExtract, AnUnreadableMethodCreatesNothing)
{
    CTestFolder folder;
    CArchive archive("methods.zip");
    // Neither entry's method can be read; both fail with zipCorruptArchive before anything is
    // created, not even the "sub" folder.
    EXPECT_EQ(zipCorruptArchive, ZipExtractToFile(archive.Handle(), 0, "bzip2.txt"));
    EXPECT_EQ(zipCorruptArchive, ZipExtractToFile(archive.Handle(), 1, "sub/lzma.txt"));
    EXPECT_FALSE(Exists(folder.File("bzip2.txt")));
    EXPECT_FALSE(Exists(folder.File("sub")));
    // The same handle still extracts a readable entry after the two failures.
    EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 2, "fine.txt"));
    EXPECT_EQ("fine", ReadWholeFile(folder.File("fine.txt")));
}

TEST(ZipExtract, AFailedExtractionLeavesTheArchiveUsable)
{
    CTestFolder folder;
    CArchive archive("mismatch.zip");
    EXPECT_EQ(zipCorruptArchive, ZipExtractToFile(archive.Handle(), 0, "method.txt"));
    EXPECT_FALSE(Exists(folder.File("method.txt")));
    // Entry 4 fails with a read error, not a corrupt archive, and entry 3 extracts afterwards from
    // the same handle.
    EXPECT_EQ(zipReadFailed, ZipExtractToFile(archive.Handle(), 4, "extra.txt"));
    EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 3, "good.txt"));
    EXPECT_EQ("good", ReadWholeFile(folder.File("good.txt")));
}

TEST(ZipExtract, EntriesThatShareTheirDataAreWrittenOnce)
{
    CTestFolder folder;
    for (const char* fixture : {"overlap_shared.zip", "overlap_quoted.zip"}) {
        CArchive archive(fixture);
        ZipResult results[3];
        for (int32_t i = 0; i < 3; ++i)
            archive.Entry(i, &results[i]);
        EXPECT_EQ(zipOk, results[0]) << fixture;
        EXPECT_EQ(zipCorruptArchive, results[1]) << fixture;
        EXPECT_EQ(zipCorruptArchive, results[2]) << fixture;
        std::string first = folder.File(std::string(fixture) + ".0");
        EXPECT_EQ(zipOk, ZipExtractToFile(archive.Handle(), 0, first.c_str())) << fixture;
        // The first entry's data is more than 100000 bytes, and entries 1 and 2, which share it,
        // must leave no file.
        EXPECT_GE(FactsOf(first).size, 100000u) << fixture;
        for (int32_t i : {1, 2}) {
            std::string other = folder.File(std::string(fixture) + "." + std::to_string(i));
            EXPECT_EQ(zipCorruptArchive, ZipExtractToFile(archive.Handle(), i, other.c_str())) << fixture;
            EXPECT_FALSE(Exists(other)) << fixture;
        }
    }
    // The entry looked up first keeps the data, and keeps it when asked again.
    CArchive archive("overlap_shared.zip");
    ZipResult result;
    // In a fresh archive entry 2 is looked up first, so it now keeps the shared data and entry 0
    // is the one refused.
    archive.Entry(2, &result);
    EXPECT_EQ(zipOk, result);
    archive.Entry(0, &result);
    EXPECT_EQ(zipCorruptArchive, result);
    // Asking for entry 2 again still succeeds and returns its name, so a repeated lookup does not
    // count as a second claim on the data.
    EXPECT_STREQ("k002", archive.Entry(2, &result).name);
    EXPECT_EQ(zipOk, result);
}
