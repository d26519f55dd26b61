#pragma once
#include <cstddef>
#include <string>

#include "core/workers.h"

class CInstallRecord;
class IProgressSink;

// How many files removing `item` would take away: those the record says it
// installed that no other installed item also installed. For the question
// asked first.
size_t FilesToRemove(const CInstallRecord& record, const std::string& item);

// What a Remove leaves for the window thread.
struct RemoveReport {
    size_t removed = 0;  // files taken away
    size_t kept = 0;     // files left: the player changed them, or another item installed them too
    bool stopped = false;
    // Why the record could not be read, when it could not: nothing was removed.
    std::string problem;
};

// Body of a remove thread: takes away the files the record of `installPath`
// says `item` installed, except one the player changed since and one
// another installed item also installed (both kept, and logged); puts back
// what the backup kept for the paths it freed; removes the folders the
// item's install made that are now empty; and drops the item from the
// record, which is written after every file so that a kill leaves it true.
// The status line tells how it goes.
RemoveReport RemoveItem(const std::string& installPath, const std::string& item, IProgressSink& window,
                        const StopRequest& stop);
