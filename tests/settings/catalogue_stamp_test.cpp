/*
 * Checks that the catalogue stamp is saved as a decimal line and read back, across the whole
 * unsigned 64-bit range. A missing file, an empty file or text that is not a number reads as zero,
 * and a save into a folder that does not exist reports failure.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "settings/catalogue_stamp.h"
#include "support/test_folder.h"
#include "support/whole_file.h"

namespace {

// The folder is the current one, as beside settings.cfg.
TEST(CatalogueStamp, KeepsTheNumberAcrossRunsAndReadsZeroWithoutOne)
{
    CTestFolder folder;
    // No stamp file has been written in the fresh folder yet, so the read must fall back to zero.
    EXPECT_EQ(ReadCatalogueStamp(kCatalogueStampFile), 0u);

    ASSERT_TRUE(SaveCatalogueStamp(kCatalogueStampFile, 1797000000));
    // The file holds the number in decimal followed by CRLF, and nothing else.
    EXPECT_EQ(ReadWholeFile(folder.File(kCatalogueStampFile)), "1797000000\r\n");
    EXPECT_EQ(ReadCatalogueStamp(kCatalogueStampFile), 1797000000u);
    // The largest unsigned 64-bit value must survive the round trip without wrapping.
    ASSERT_TRUE(SaveCatalogueStamp(kCatalogueStampFile, 18446744073709551615u));
    EXPECT_EQ(ReadCatalogueStamp(kCatalogueStampFile), 18446744073709551615u);
    // Written aside and moved into place: nothing is left beside it.
    EXPECT_EQ(GetFileAttributesA(folder.File("catalogue.cfg.new").c_str()), INVALID_FILE_ATTRIBUTES);

    // Both an empty file and a line that is not a number must read as zero, the same as a missing
    // file.
    for (const char* text : {"", "none\r\n"}) {
        WriteWholeFile(kCatalogueStampFile, text);
        EXPECT_EQ(ReadCatalogueStamp(kCatalogueStampFile), 0u) << text;
    }
}

TEST(CatalogueStamp, AFolderThatCannotBeWrittenKeepsNothing)
{
    CTestFolder folder;
    // The "missing" subfolder is never made, so the save fails and reports false.
    EXPECT_FALSE(SaveCatalogueStamp("missing\\catalogue.cfg", 5));
}

}  // namespace
