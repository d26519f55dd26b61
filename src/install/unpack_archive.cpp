#include "install/unpack_archive.h"

#include <cstdint>
#include <memory>
#include <windows.h>

#include "core/file_system.h"
#include "core/log.h"
#include "core/progress.h"
#include "core/side_file.h"
#include "core/progress_sink.h"
#include "zip/zip.h"

namespace {

struct ZipCloser {
    void operator()(ZipHandle* handle) const { ZipClose(handle); }
};
using OpenArchive = std::unique_ptr<ZipHandle, ZipCloser>;

// The entries' declared sizes fit the free space with room to spare: 5 %,
// and a cluster for each entry's last part. A disk that cannot tell its
// free space is not second-guessed.
bool FitsFreeSpace(ZipHandle* archive, int32_t count, const std::string& folder, std::optional<uint64_t> freeBytes)
{
    constexpr uint64_t kClusterBytes = 4096;
    uint64_t declared = 0;
    ZipEntryInfo entry;
    // One pass over the central directory; a bomb's sizes do not wrap round.
    for (int32_t index = 0; index < count; ++index)
        if (ZipGetEntry(archive, index, &entry) == zipOk)
            declared = entry.declaredSize > UINT64_MAX / 2 - declared ? UINT64_MAX / 2 : declared + entry.declaredSize;
    if (!freeBytes) {
        ULARGE_INTEGER available;
        if (!GetDiskFreeSpaceExA(folder.empty() ? nullptr : folder.c_str(), &available, nullptr, nullptr))
            return true;
        freeBytes = available.QuadPart;
    }
    uint64_t needed = declared + declared / 20 + static_cast<uint64_t>(count) * kClusterBytes;
    return needed <= *freeBytes;
}

// Entries go below `folder` ("" or ending in a separator), keeping their paths.
// The bars move by the compressed bytes of each entry against the archive's
// size: a first pass for the total of the unpacked sizes would read every
// entry's header twice.
// `archiveName` names it in the log; `source` is where it lies.
// Why the entry may not be written where it lands in the program's own
// folder; null when it may, or when the archive is not there.
const char* ProgramFolderRefusal(const ZipEntryInfo& entry, const std::string* programFolderPart)
{
    if (!programFolderPart)
        return nullptr;
    return ProgramFolderReason(*programFolderPart + "\\" + entry.name);
}

UnpackOutcome ExtractEntries(const std::string& source, const std::string& archiveName, const std::string& folder,
                             CProgress& progress, IProgressSink& window, const StopRequest& stop, IEntryKeeper* keeper,
                             const std::string* programFolderPart, std::optional<uint64_t> freeBytes)
{
    OpenArchive archive(ZipOpenFile(source.c_str(), nullptr));
    if (!archive) {
        theLog.WriteFormatted("Can't open archive %s", archiveName.c_str());
        return UnpackOutcome::failed;
    }
    ZipEntryInfo entry;
    ZipGetEntry(archive.get(), -1, &entry);
    int32_t count = entry.index;
    if (!FitsFreeSpace(archive.get(), count, folder, freeBytes)) {
        theLog.WriteFormatted("Not enough disk space to unpack %s", archiveName.c_str());
        return UnpackOutcome::failed;
    }
    progress.ResetItemProgress();
    uint64_t total = FileSizeOf(source).value_or(0);

    UnpackOutcome outcome = UnpackOutcome::unpacked;
    uint64_t done = 0;
    for (int32_t index = 0; index < count; ++index) {
        if (stop)
            return UnpackOutcome::stopped;
        ZipGetEntry(archive.get(), index, &entry);
        window.SetStatus(std::string("Unzipping ") + entry.name);
        const char* refusal = ProgramFolderRefusal(entry, programFolderPart);
        if (refusal) {
            theLog.WriteFormatted("Refused path: %s (it holds %s)", entry.name, refusal);
            outcome = UnpackOutcome::failed;
        }
        ZipResult result = zipOk;
        FILETIME written = {};
        bool writing = !refusal && (!keeper || keeper->MayWrite(entry));
        if (writing)
            result = ZipExtractToFile(archive.get(), index, (folder + entry.name).c_str(), &stop, &written);
        // Only a file entry that was written is given a time.
        if (keeper && writing && result == zipOk && (written.dwLowDateTime || written.dwHighDateTime))
            keeper->Wrote(entry, written);
        else if (keeper && writing && result != zipOk)
            keeper->NotWritten(entry);
        if (result == zipStopped)
            return UnpackOutcome::stopped;
        if (result != zipOk) {
            theLog.WriteFormatted("Unzipping error: 0x%x (entry %i: %s)", static_cast<unsigned>(result),
                                  static_cast<int>(index), entry.name);
            outcome = UnpackOutcome::failed;
        }
        done += static_cast<uint32_t>(entry.compressedSize);
        if (total > 0 && done < total)
            progress.AddUnzipProgress(static_cast<uint32_t>(done * 100 / total));
    }
    progress.AddUnzipProgress(100);
    return outcome;
}

// Emptied from its end, a megabyte at a time, before it is removed:
// dropping the whole of a freshly written large file at once held up the
// server that every window of a Wine session waits on for tens of milliseconds.
bool RemoveArchive(const std::string& path)
{
    constexpr LONGLONG kStepBytes = 1 << 20;
    CFileHandle file = OwnHandle(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    if (file && GetFileSizeEx(file.get(), &size)) {
        while (size.QuadPart > 0) {
            size.QuadPart = size.QuadPart > kStepBytes ? size.QuadPart - kStepBytes : 0;
            if (!SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))
                break;
        }
    }
    file.reset();
    return DeleteFileA(path.c_str());
}

}  // namespace

UnpackOutcome UnpackArchive(const std::string& staged, const std::string& target, CProgress& progress,
                            IProgressSink& window, const StopRequest& stop, IEntryKeeper* keeper,
                            const std::string* programFolderPart, std::optional<uint64_t> freeBytes)
{
    size_t nameStart = NameStart(target);
    std::string folder = nameStart == 0 ? "" : target.substr(0, nameStart - 1) + "/";
    UnpackOutcome outcome =
        ExtractEntries(staged, target, folder, progress, window, stop, keeper, programFolderPart, freeBytes);
    if (RemoveArchive(staged))
        theLog.WriteLine("Delete file");
    else
        theLog.WriteFormatted("Failed to delete file %s", target.c_str());
    return outcome;
}
