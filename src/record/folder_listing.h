#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "record/install_record.h"

// The size and last-write time of a file.
struct FileState {
    uint64_t size = 0;
    uint64_t time = 0;  // a FILETIME as one number
};

// The files below an installation folder as they are now, each folder
// listed once, when first asked about: checking thousands of entries costs
// one listing per folder instead of one question per file.
class CFolderListing {
public:
    explicit CFolderListing(std::string installPath);
    // The file at `relativePath` ("\" or "/" between parts); nothing when no
    // plain file is there.
    std::optional<FileState> StateOf(const std::string& relativePath);
    // Forgets what was listed, for files that changed since.
    void Forget();

private:
    std::string installPath;
    // Folder (lower-case, "\" between parts) to its files (lower-case name).
    std::map<std::string, std::map<std::string, FileState>> folders;
};

// `file` is there as Tavrin wrote it: its size and time as recorded (one
// the player changed and Tavrin kept only has to be there).
bool IsAsWritten(CFolderListing& listing, const WrittenFile& file);
// What the player did to a file Tavrin wrote.
enum class FileChange { asWritten, changed, missing };
FileChange ChangeOf(CFolderListing& listing, const WrittenFile& file);
// `file` was installed whole with `declaredSize`, and every file it wrote is
// there as written.
bool IsInstalled(CFolderListing& listing, const RecordedFile& file, int32_t declaredSize);
