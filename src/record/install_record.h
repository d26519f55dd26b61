#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What Tavrin installed in one installation folder, kept there in a hidden
// file of its own ("~tavrin-record", a name no catalogue record or archive
// entry may claim). It is rewritten whole, through a side file, after every
// file that took its place and every archive that was unpacked, so whatever
// stops a run leaves it true: it never names a file that is not as it says.

// A file Tavrin wrote: a loose download, or one entry of an archive.
struct WrittenFile {
    std::string path;   // below the installation folder, parts joined by "\"
    uint64_t size = 0;
    uint64_t time = 0;  // its last-write time as Tavrin left it (a FILETIME as one number)
    std::string check;  // a loose file's SHA-256, an entry's CRC-32; lower-case hex
    // The player changed it after Tavrin wrote it, and a later install left
    // it as the player has it: it only has to be there.
    bool kept = false;
};

// One file record of a catalogue item, as Tavrin installed it.
struct RecordedFile {
    std::string item;
    std::string recordFolder;  // the record's folder, as the catalogue gave it
    std::string fileName;      // the file name of the record's first URL
    int32_t declaredSize = 0;
    bool archive = false;
    // Every file it holds was written: false after a run was cut short in it
    // or one of its entries failed. Only a whole one is installed.
    bool whole = false;
    // The server's validators of what was fetched, when it gave them.
    std::string etag;
    std::string lastModified;
    std::vector<WrittenFile> written;
    // The folders its install made (below the installation folder, parents
    // before children); Remove takes away those left empty.
    std::vector<std::string> madeFolders;
};

class CInstallRecord {
public:
    // The full path of the installation folder it describes.
    std::string folder;
    std::vector<RecordedFile> files;

    // The record of one file record of `item`; null when there is none.
    const RecordedFile* Find(const std::string& item, const std::string& recordFolder,
                             const std::string& fileName) const;
    // Adds `file`, or replaces the one of the same item, folder and name.
    void Put(RecordedFile file);
    // Drops every file record of `item`.
    void DropItem(const std::string& item);
    // True when a file record (other than those of `exceptItem`, when given)
    // wrote `path`; paths compare as Windows compares names.
    bool Wrote(const std::string& path, const std::string& exceptItem = "") const;
};

// Where the record of `installPath` lies ("" for the current folder).
std::string InstallRecordPath(const std::string& installPath);
// Where `relativePath` lies below `installPath` ("" for the current folder).
std::string PathBelow(const std::string& installPath, const std::string& relativePath);
// `installPath` as a full path, as the record names its folder.
std::string FullFolderPath(const std::string& installPath);
// A relative path as the record keeps it: "\" between parts.
std::string RecordedPath(const std::string& relativePath);
// A path as Windows compares names: as recorded, and lower-cased as the
// ANSI code page lowers it, so that two spellings of one file match.
std::string PathKey(const std::string& path);

// The text of the record, and back. ParseInstallRecord is false, and
// `record` untouched, for a text that is not a whole record.
std::string FormatInstallRecord(const CInstallRecord& record);
bool ParseInstallRecord(const std::string& text, CInstallRecord& record);

// The record of `installPath`; an empty one for that folder when it is
// missing, unreadable, damaged or another folder's (a copied folder),
// `problem` then saying which unless it is simply missing.
CInstallRecord ReadInstallRecord(const std::string& installPath, std::string* problem = nullptr);
// Writes `record` into its folder through a side file, hidden. False when
// it could not be written; the old record is then as it was.
bool WriteInstallRecord(const CInstallRecord& record, const std::string& installPath);
