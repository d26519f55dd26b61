#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <windows.h>

#include "core/workers.h"

class CProgress;
class IProgressSink;
struct ZipEntryInfo;

// Decides, entry by entry, whether an entry may take the place of what is
// at its target, and is told what each entry wrote.
class IEntryKeeper {
public:
    virtual ~IEntryKeeper() = default;
    // Before the entry is extracted (a folder entry too); false leaves
    // whatever is at its place as it is.
    virtual bool MayWrite(const ZipEntryInfo& entry) = 0;
    // A file entry that took its place, with the last-write time it was given.
    virtual void Wrote(const ZipEntryInfo& entry, const FILETIME& time) = 0;
    // A file entry that was to be written and was not (it failed, or the
    // stop request came): its place is as it was before it.
    virtual void NotWritten(const ZipEntryInfo& entry) = 0;
};

enum class UnpackOutcome {
    unpacked,  // every entry extracted
    failed,    // the archive could not be opened, or an entry not extracted
    stopped,   // the stop request came between two entries
};

// Unpacks the downloaded archive at `staged` (its caller has judged it one
// by its name) entry by entry into the folder of its `target`, moving both
// bars and naming each entry in the status line, and removes it whatever the
// outcome; the log names it by its target. `keeper`, when given, decides
// which entries are written and hears what they wrote. `programFolderPart`,
// when the archive's folder lies in the program's own folder, is its path
// there ("" for that folder itself): an entry ProgramFolderReason refuses
// there is refused as a path and not written. An archive whose entries
// declare more than the free space of the folder's disk (`freeBytes`, or
// the disk's own figure when not given), less a margin, writes nothing and
// fails.
UnpackOutcome UnpackArchive(const std::string& staged, const std::string& target, CProgress& progress,
                            IProgressSink& window, const StopRequest& stop, IEntryKeeper* keeper = nullptr,
                            const std::string* programFolderPart = nullptr,
                            std::optional<uint64_t> freeBytes = std::nullopt);
