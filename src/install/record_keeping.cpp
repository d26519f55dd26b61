/*
 * Keeps the install record for one run and for each archive it unpacks. CRunRecord reads the
 * record once and indexes every recorded written file by its path key. Save swaps a file's old
 * index entries for its new ones, forgets the listing and writes the record. CArchiveKeeper is
 * asked MayWrite before each entry, then told Wrote or NotWritten, and Result builds the archive's
 * record. The keeper uses the run's index through FindWritten and MayReplace, and its backedUp set
 * links a backup made in MayWrite to the restore in NotWritten.
 */
#include "install/record_keeping.h"

#include <cstdio>
#include <windows.h>

#include <zlib.h>

#include "core/log.h"
#include "record/backup_folder.h"
#include "zip/zip.h"

namespace {

// Joins the two 32-bit halves of a FILETIME into one 64-bit number: high 1 and low 5 give
// 4294967301.
uint64_t TimeNumber(const FILETIME& time)
{
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// An empty folder gives the name alone; baseq3 and a.pk3 give baseq3\a.pk3, and the result then
// passes through RecordedPath.
std::string Joined(const std::string& folder, const std::string& name)
{
    return RecordedPath(folder.empty() ? name : folder + "\\" + name);
}

// The item each planned file belongs to.
std::vector<const std::string*> ItemOfEach(const InstallPlan& plan)
{
    // An item with firstFile 3 and fileCount 2 claims files 3 and 4; a file no item claims stays
    // null, which Survey treats as not installed.
    std::vector<const std::string*> items(plan.files.size(), nullptr);
    for (const PlannedItem& item : plan.items)
        for (size_t i = 0; i < item.fileCount; ++i)
            items[item.firstFile + i] = &item.name;
    return items;
}

void AllowReplacing(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

}  // namespace

std::optional<uint32_t> Crc32OfFile(const std::string& path)
{
    CFileHandle file = OpenForReading(path, ReadPattern::straightThrough);
    if (!file)
        return std::nullopt;
    std::vector<unsigned char> piece(1 << 16);
    // zlib's starting value is 0, so an empty file gives 0; a read error gives nothing rather than
    // a partial CRC.
    uLong crc = crc32(0, Z_NULL, 0);
    for (DWORD got = 0;;) {
        if (!ReadFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr))
            return std::nullopt;
        if (got == 0)
            return static_cast<uint32_t>(crc);
        crc = crc32(crc, piece.data(), got);
    }
}

std::string RecordedPathOf(const PlannedFile& file)
{
    return Joined(file.recordFolder, file.fileName);
}

std::optional<FileState> StateOfFile(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    FileState state;
    state.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    state.time = TimeNumber(data.ftLastWriteTime);
    return state;
}

CRunRecord::CRunRecord(std::string path) : installPath(std::move(path)), listing(installPath)
{
    std::string problem;
    record = ReadInstallRecord(installPath, &problem);
    if (!problem.empty())
        theLog.WriteFormatted("Install record not used (%s): it is written afresh.", problem.c_str());
    for (const RecordedFile& file : record.files)
        Index(file, true);
}

// Adding allows duplicate keys. Removing erases, per entry, only the first one under its key whose
// size, time and check all match, so another record's entry at the same path stays indexed.
void CRunRecord::Index(const RecordedFile& file, bool add)
{
    for (const WrittenFile& one : file.written) {
        std::string key = PathKey(one.path);
        if (add) {
            written.emplace(key, one);
            continue;
        }
        auto [first, last] = written.equal_range(key);
        for (auto at = first; at != last; ++at)
            if (at->second.size == one.size && at->second.time == one.time && at->second.check == one.check) {
                written.erase(at);
                break;
            }
    }
}

const WrittenFile* CRunRecord::FindWritten(const std::string& relative) const
{
    auto found = written.find(PathKey(relative));
    return found == written.end() ? nullptr : &found->second;
}

std::vector<KnownFile> CRunRecord::Survey(const InstallPlan& plan)
{
    std::vector<KnownFile> known(plan.files.size());
    std::vector<const std::string*> items = ItemOfEach(plan);
    for (size_t i = 0; i < plan.files.size(); ++i) {
        const PlannedFile& file = plan.files[i];
        // A file of no item, or a refused one, stays not installed, with no validators.
        const RecordedFile* recorded = items[i] && !file.refusal ? Of(*items[i], file) : nullptr;
        if (recorded && IsInstalled(listing, *recorded, file.declaredSize))
            known[i] = {true, {recorded->etag, recorded->lastModified}};
    }
    return known;
}

const RecordedFile* CRunRecord::Of(const std::string& item, const PlannedFile& file) const
{
    return record.Find(item, file.recordFolder, file.fileName);
}

bool CRunRecord::IsInstalledNow(const std::string& item, const PlannedFile& file)
{
    const RecordedFile* recorded = Of(item, file);
    return recorded && IsInstalled(listing, *recorded, file.declaredSize);
}

CRunRecord::Replacing CRunRecord::MayReplace(const std::string& relative, const std::optional<FileState>& now,
                                             const std::function<bool(const std::string&)>& holdsSame)
{
    // The decision runs in order. If nothing is there, replace. If a file record wrote the place,
    // replace only when it is not marked kept and its size and time are as written: 1000 bytes at
    // T, then 1000 at T, replaces, while a later time keeps. For any other file, replace when
    // holdsSame finds the same bytes, otherwise back the file up first, or keep it when the backup
    // fails.
    if (!now)
        return Replacing::replace;
    if (const WrittenFile* mine = FindWritten(relative)) {
        if (!mine->kept && mine->size == now->size && mine->time == now->time)
            return Replacing::replace;
        // The player's own version now: installed files never win over it.
        theLog.WriteFormatted("Kept changed file: %s", relative.c_str());
        return Replacing::keep;
    }
    if (holdsSame(PathBelow(installPath, relative)))
        return Replacing::replace;
    if (BackUpFile(installPath, relative)) {
        theLog.WriteFormatted("Backed up: %s", relative.c_str());
        return Replacing::replaceBackedUp;
    }
    theLog.WriteFormatted("Can't back up %s: it is kept", relative.c_str());
    return Replacing::keep;
}

void CRunRecord::PutBack(const std::string& relative)
{
    if (RestoreBackup(installPath, relative))
        theLog.WriteFormatted("Restored from backup: %s", relative.c_str());
}

void CRunRecord::Save(RecordedFile file)
{
    // The earlier record's entries leave the index first, so they are not indexed beside the new
    // ones.
    if (const RecordedFile* before = record.Find(file.item, file.recordFolder, file.fileName))
        Index(*before, false);
    Index(file, true);
    record.Put(std::move(file));
    // The run has just written here, so the listing must not answer from what it read before.
    listing.Forget();
    // Only the first failed write is logged; a later successful write does not clear writeFailed.
    if (WriteInstallRecord(record, installPath) || writeFailed)
        return;
    writeFailed = true;
    theLog.WriteLine("Can't write the install record");
}

CArchiveKeeper::CArchiveKeeper(CRunRecord& run, const PlannedFile& file, std::optional<RecordedFile> before)
    : run(run), file(file), before(std::move(before)), listing(run.installPath)
{
}

// The folders above an entry (and a folder entry's own) that are not there
// yet are the ones this install makes. Each is asked about once.
void CArchiveKeeper::NoteFolders(const std::string& relative, bool isFolder)
{
    // A file a\b\c.txt gives the chain a\b, asked about as a, then as a\b. A file with no
    // backslash, or with one only at the start, returns at once.
    size_t end = isFolder ? relative.size() : relative.rfind('\\');
    if (end == std::string::npos || end == 0)
        return;
    std::string chain = relative.substr(0, end);
    for (size_t at = chain.find('\\');; at = chain.find('\\', at + 1)) {
        std::string folder = at == std::string::npos ? chain : chain.substr(0, at);
        if (foldersThere.insert(PathKey(folder)).second) {
            DWORD attributes = GetFileAttributesA(PathBelow(run.installPath, folder).c_str());
            // A path that holds a file rather than a folder counts as made.
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                made.push_back(folder);
        }
        if (at == std::string::npos)
            break;
    }
}

bool CArchiveKeeper::MayWrite(const ZipEntryInfo& entry)
{
    std::string relative = Joined(file.recordFolder, entry.name);
    while (!relative.empty() && relative.back() == '\\')
        relative.pop_back();
    bool isFolder = IsFolderEntry(entry);
    NoteFolders(relative, isFolder);
    if (isFolder)
        return true;
    std::optional<FileState> now = listing.StateOf(relative);
    uint32_t size = static_cast<uint32_t>(entry.uncompressedSize);
    uint32_t crc = entry.crc32;
    // Sizes are compared first, so the file is read for its CRC only when they match. MayReplace
    // calls this only once a file is there, so now holds a value.
    auto holdsSame = [&now, size, crc](const std::string& path) {
        return now->size == size && Crc32OfFile(path) == crc;
    };
    CRunRecord::Replacing replacing = run.MayReplace(relative, now, holdsSame);
    // Kept so that NotWritten can put the player's file back if this entry fails.
    if (replacing == CRunRecord::Replacing::replaceBackedUp)
        backedUp.insert(relative);
    // A read-only entry Tavrin wrote would refuse its own next version.
    if (replacing == CRunRecord::Replacing::replace && now && run.FindWritten(relative))
        AllowReplacing(PathBelow(run.installPath, relative));
    if (replacing != CRunRecord::Replacing::keep)
        return true;
    // The changed file stays recorded, marked kept, so a later MayReplace keeps it even if its
    // size and time match again.
    if (const WrittenFile* mine = run.FindWritten(relative)) {
        WrittenFile kept = *mine;
        kept.kept = true;
        written.push_back(kept);
    }
    return false;
}

void CArchiveKeeper::Wrote(const ZipEntryInfo& entry, const FILETIME& time)
{
    char crc[9];
    // A CRC of 0x1a2b gives 00001a2b; nine bytes hold the eight digits and the terminator.
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(entry.crc32));
    WrittenFile done;
    done.path = Joined(file.recordFolder, entry.name);
    done.size = static_cast<uint32_t>(entry.uncompressedSize);
    done.time = TimeNumber(time);
    done.check = crc;
    written.push_back(std::move(done));
}

// An entry that failed leaves its place as it was: empty, where the
// player's file went into the backup for it, which then comes back.
void CArchiveKeeper::NotWritten(const ZipEntryInfo& entry)
{
    std::string relative = Joined(file.recordFolder, entry.name);
    // erase returns 1 only for a path this keeper backed up, so each backup leads to at most one
    // restore.
    if (backedUp.erase(relative))
        run.PutBack(relative);
}

RecordedFile CArchiveKeeper::Result(RecordedFile base)
{
    base.written = written;
    base.madeFolders = made;
    if (!before)
        return base;
    // Earlier made folders that are not already present by path key are added, so they stay this
    // item's.
    std::set<std::string> folders;
    for (const std::string& folder : made)
        folders.insert(PathKey(folder));
    for (const std::string& folder : before->madeFolders)
        if (folders.insert(PathKey(folder)).second)
            base.madeFolders.push_back(folder);
    // What the earlier version wrote and this one did not is still Tavrin's
    // while it is as written: Remove takes it.
    std::set<std::string> rewritten;
    for (const WrittenFile& now : written)
        rewritten.insert(PathKey(now.path));
    for (const WrittenFile& old : before->written)
        if (!rewritten.count(PathKey(old.path)) && ChangeOf(listing, old) == FileChange::asWritten)
            base.written.push_back(old);
    return base;
}
