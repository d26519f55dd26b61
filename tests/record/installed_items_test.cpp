// Which of the tree's items the record says are installed, as they are now.
#include "install/installed_items.h"
#include "record/folder_listing.h"
#include "record/install_record.h"
#include "record_files.h"
#include "support/catalogue_text_fixture.h"

namespace {

constexpr uint64_t kTime = 133000000000000000ull;

using Names = std::vector<std::string>;

class InstalledItemsTest : public CatalogueTextTest {
protected:
    void SetUp() override
    {
        CatalogueTextTest::SetUp();
        // Of the listed items, only Map pack and Config get file records below, and Missing
        // appears only in the item list, so Empty, Never and Missing can never be reported
        // installed.
        Load(Lines({"v2.0.4", "http://127.0.0.1:47201/Tavrin.exe", "0",
                    "[Map pack]", "{}",
                    "-baseq3", "5000", "http://a/files/maps.zip http://b/files/maps.zip",
                    "-", "300", "http://a/files/q3config.cfg",
                    "[Config]", "{}",
                    "-", "300", "http://a/files/q3config.cfg",
                    "[Empty]", "{}",
                    "[Never]", "{}",
                    "-", "1", "http://a/never.pk3",
                    "<items>", "[Map pack]", "[Config]", "[Empty]", "[Never]", "[Missing]"}));
        CreateDirectoryA("baseq3", nullptr);
        // The disk copies match their records exactly (4 bytes each at kTime), so both recorded
        // items start out installed.
        WriteStampedFile("baseq3\\a.bsp", "aaaa", kTime);
        WriteStampedFile("q3config.cfg", "seta", kTime);
        record.Put(Recorded("Map pack", "baseq3", "maps.zip", 5000, {{"baseq3\\a.bsp", 4, kTime, "", false}}));
        // Map pack and Config both record q3config.cfg, so one change to that file affects both
        // items.
        record.Put(Recorded("Map pack", "", "q3config.cfg", 300, {{"q3config.cfg", 4, kTime, "", false}}));
        record.Put(Recorded("Config", "", "q3config.cfg", 300, {{"q3config.cfg", 4, kTime, "", false}}));
    }

    // Each file record is made whole, so in the tests only the change under test decides the
    // answer.
    static RecordedFile Recorded(const std::string& item, const std::string& folder, const std::string& name,
                                 int32_t size, std::vector<WrittenFile> written)
    {
        RecordedFile file;
        file.item = item;
        file.recordFolder = folder;
        file.fileName = name;
        file.declaredSize = size;
        file.whole = true;
        file.written = std::move(written);
        return file;
    }

    Names Installed()
    {
        // A fresh listing on each call sees files rewritten between calls.
        CFolderListing listing("");
        return InstalledItems(Catalogue(), all, record, listing);
    }

    const Names all = {"Map pack", "Config", "Empty", "Never", "Missing"};
    CInstallRecord record;
};

TEST_F(InstalledItemsTest, ItemsWhoseEveryFileRecordIsInstalled)
{
    EXPECT_EQ(Installed(), Names({"Map pack", "Config"}));
    CFolderListing listing("");
    // Only the names asked for are considered, so Map pack is left out here even though it is
    // installed.
    EXPECT_EQ(InstalledItems(Catalogue(), {"Config"}, record, listing), Names({"Config"}));
}

TEST_F(InstalledItemsTest, AnItemIsNotInstalledWhenOneOfItsFileRecordsIsNot)
{
    // One file record of two missing from the record.
    CInstallRecord full = record;
    // Only q3config.cfg's record is left for Map pack, but the catalogue still lists maps.zip for
    // it, so the item is no longer installed.
    record.files.erase(record.files.begin());
    EXPECT_EQ(Installed(), Names({"Config"}));

    // Cut short.
    record = full;
    record.files[0].whole = false;
    EXPECT_EQ(Installed(), Names({"Config"}));

    // The catalogue now declares another size.
    record = full;
    // 4999 no longer matches the 5000 the catalogue gives for maps.zip.
    record.files[0].declaredSize = 4999;
    EXPECT_EQ(Installed(), Names({"Config"}));

    // A file the player changed takes both items that wrote it.
    record = full;
    // "seta!" is 5 bytes against the 4 recorded, at the same stamp, so the size alone marks it
    // changed.
    WriteStampedFile("q3config.cfg", "seta!", kTime);
    EXPECT_EQ(Installed(), Names());

    // Without a record nothing is installed.
    WriteStampedFile("q3config.cfg", "seta", kTime);
    // The original content and stamp make both items installed again, so the empty answer that
    // follows comes from the empty record alone.
    EXPECT_EQ(Installed().size(), 2u);
    record = CInstallRecord();
    EXPECT_EQ(Installed(), Names());
}

}  // namespace
