/*
 * Reads and writes the record file of an installation folder. ReadInstallRecord first fixes the
 * folder's full path through FullFolderPath and then reads the file whole through ReadRecordText.
 * It parses the text and keeps the result only when the record's folder matches that path under
 * PathKey; otherwise it returns an empty record for the folder, with `problem` naming why.
 * WriteInstallRecord formats the record into a hidden side file, which takes the record's place
 * only after the whole text is written.
 */
#include <windows.h>

#include "core/file_system.h"
#include "core/side_file.h"
#include "record/install_record.h"

namespace {

constexpr char kRecordName[] = "~tavrin-record";
// Far beyond any real record; a larger file is not read into memory.
constexpr uint64_t kMaxRecordBytes = 64ull * 1024 * 1024;

enum class ReadResult { read, missing, unreadable };

// Missing means the file or its folder is not there. Any other open failure, a size over the cap,
// or a read error counts as unreadable.
ReadResult ReadRecordText(const std::string& path, std::string& text)
{
    CFileHandle file = OpenForReading(path, ReadPattern::straightThrough);
    if (!file) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::missing
                                                                              : ReadResult::unreadable;
    }
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.get(), &size) || static_cast<uint64_t>(size.QuadPart) > kMaxRecordBytes)
        return ReadResult::unreadable;
    // The 64 MiB cap keeps the size within size_t and DWORD, so neither cast loses anything.
    text.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    // ReadFile may return fewer bytes than asked, so it is called until the text is full. A read
    // of zero bytes before then ends as unreadable instead of looping for ever.
    while (done < text.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), &text[done], static_cast<DWORD>(text.size() - done), &got, nullptr) || got == 0)
            return ReadResult::unreadable;
        done += got;
    }
    return ReadResult::read;
}

}  // namespace

std::string InstallRecordPath(const std::string& installPath)
{
    return PathBelow(installPath, kRecordName);
}

// A backslash is added only when the folder does not end in a separator: "C:\games" gives
// "C:\games\x", "C:\" gives "C:\x", and "" gives "x".
std::string PathBelow(const std::string& installPath, const std::string& relativePath)
{
    if (installPath.empty() || IsPathSeparator(installPath.back()))
        return installPath + relativePath;
    return installPath + "\\" + relativePath;
}

std::string FullFolderPath(const std::string& installPath)
{
    // An empty path stands for the current folder, which Windows is asked about as ".".
    const std::string asked = installPath.empty() ? "." : installPath;
    // With no buffer the call returns the length needed, counting the terminating null. The second
    // call returns the length written without it. A second result of zero, or one not below the
    // buffer size, leaves the string empty, and the path as asked is returned.
    DWORD length = GetFullPathNameA(asked.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return asked;
    std::string full(length, '\0');
    length = GetFullPathNameA(asked.c_str(), length, &full[0], nullptr);
    full.resize(length < full.size() ? length : 0);
    if (full.empty())
        return asked;
    // "C:\" keeps its backslash: "C:" alone is the drive's current folder.
    bool driveRoot = full.size() == 3 && full[1] == ':';
    // Trailing separators are dropped so that one folder has one spelling: "D:\games\" becomes
    // "D:\games". The size check keeps a lone "\".
    while (full.size() > 1 && IsPathSeparator(full.back()) && !driveRoot)
        full.pop_back();
    return full;
}

CInstallRecord ReadInstallRecord(const std::string& installPath, std::string* problem)
{
    CInstallRecord record;
    // The folder is set first so that every early return gives an empty record naming this folder.
    record.folder = FullFolderPath(installPath);
    auto tell = [problem](const char* what) {
        if (problem)
            *problem = what;
    };
    // `problem` is cleared up front, so a missing record leaves it empty.
    tell("");
    std::string text;
    switch (ReadRecordText(InstallRecordPath(installPath), text)) {
    case ReadResult::missing:
        return record;
    case ReadResult::unreadable:
        tell("unreadable");
        return record;
    case ReadResult::read:
        break;
    }
    // The text is parsed into a record of its own so that its folder can be compared with the one
    // asked about before it is believed.
    CInstallRecord read;
    if (!ParseInstallRecord(text, read)) {
        tell("damaged");
        return record;
    }
    // A folder copied with its record: what it says was written elsewhere.
    if (PathKey(read.folder) != PathKey(record.folder)) {
        tell("another folder's");
        return record;
    }
    return read;
}

bool WriteInstallRecord(const CInstallRecord& record, const std::string& installPath)
{
    const std::string text = FormatInstallRecord(record);
    // One that could not be read back would be lost at the next run.
    if (text.size() > kMaxRecordBytes)
        return false;
    CSideFile side;
    // The side file lies beside the record under kArrivingSuffix and is created hidden, as the
    // record is kept.
    if (!side.Create(InstallRecordPath(installPath), kArrivingSuffix, FILE_ATTRIBUTE_HIDDEN))
        return false;
    // The text goes out in one WriteFile call. A count short of its size fails the write, and the
    // side file is then never placed.
    DWORD written = 0;
    if (!WriteFile(side.Handle(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size())
        return false;
    return side.Place(true);
}
