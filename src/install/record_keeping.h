#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "install/install_plan.h"
#include "install/look_ahead.h"
#include "install/unpack_archive.h"
#include "record/folder_listing.h"
#include "record/install_record.h"

// The install record as one run keeps it: read when the run begins, asked
// at each file's turn, and written after every file that took its place
// and every archive unpacked, so that whatever stops the run leaves it true.
class CRunRecord {
public:
    // Reads the record of `installPath`; one that cannot be believed is
    // logged, and the run writes a fresh one.
    explicit CRunRecord(std::string installPath);

    // What the record says of each planned file before the run begins.
    std::vector<KnownFile> Survey(const InstallPlan& plan);
    // The record of `file` of `item`; null when it was never installed.
    const RecordedFile* Of(const std::string& item, const PlannedFile& file) const;
    // `file` is installed as the record says, every file of it there as
    // written, now.
    bool IsInstalledNow(const std::string& item, const PlannedFile& file);
    // Before a download or an entry takes the place of the file at
    // `relative` (what is there now: `now`): false leaves it as it is, for
    // a file Tavrin wrote that the player changed since; a file that Tavrin
    // did not write is first moved into the backup, unless it holds the
    // very bytes that replace it (`holdsSame` asks, given its full path):
    // a run killed before it could record what it wrote leaves such files.
    // The log says which. A place whose file went into the backup gets it
    // back when nothing else took its place (`PutBack`).
    enum class Replacing { keep, replace, replaceBackedUp };
    Replacing MayReplace(const std::string& relative, const std::optional<FileState>& now,
                         const std::function<bool(const std::string&)>& holdsSame);
    void PutBack(const std::string& relative);
    // Puts `file` into the record and writes the record.
    void Save(RecordedFile file);
    // What a file record wrote at `relative`, as the record says; null
    // when no file record wrote there.
    const WrittenFile* FindWritten(const std::string& relative) const;

    const CInstallRecord& Record() const { return record; }
    // The installation folder as listed since the run last wrote there.
    CFolderListing& Listing() { return listing; }

    const std::string installPath;

private:
    void Index(const RecordedFile& file, bool add);

    CInstallRecord record;
    // Listed once while the run writes nothing: a run that finds everything
    // installed lists each folder once, however many files it asks about.
    CFolderListing listing;
    // Every written file by its path's key: one archive's thousands of
    // entries are each looked up once, not against every recorded file.
    std::multimap<std::string, WrittenFile> written;
    bool writeFailed = false;
};

// The path of a planned file below the installation folder, as the record
// keeps it.
std::string RecordedPathOf(const PlannedFile& file);
// The CRC-32 of the file at `path`; nothing when it cannot be read.
std::optional<uint32_t> Crc32OfFile(const std::string& path);
// What is at `path` now; nothing when no file is there.
std::optional<FileState> StateOfFile(const std::string& path);

// One archive's unpacking as the record sees it: which entries may replace
// what is at their places, and what was written, kept and made.
class CArchiveKeeper : public IEntryKeeper {
public:
    // `before` is the archive's record from an earlier install, if any.
    CArchiveKeeper(CRunRecord& run, const PlannedFile& file, std::optional<RecordedFile> before);
    bool MayWrite(const ZipEntryInfo& entry) override;
    void Wrote(const ZipEntryInfo& entry, const FILETIME& time) override;
    void NotWritten(const ZipEntryInfo& entry) override;
    // The archive's record after the unpacking: `base` with what it wrote
    // and kept, and what an earlier install wrote that is still there as
    // written.
    RecordedFile Result(RecordedFile base);

private:
    void NoteFolders(const std::string& relative, bool isFolder);

    CRunRecord& run;
    const PlannedFile& file;
    const std::optional<RecordedFile> before;
    CFolderListing listing;
    std::vector<WrittenFile> written;
    std::set<std::string> backedUp;
    std::set<std::string> foldersThere;
    std::vector<std::string> made;
};
