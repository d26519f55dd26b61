#pragma once
#include <string>

#include "core/workers.h"

class CProgress;
class IProgressSink;

enum class UnpackOutcome {
    unpacked,  // every entry extracted
    failed,    // the archive could not be opened, or an entry not extracted
    stopped,   // the stop request came between two entries
};

// Unpacks the downloaded archive at `staged` (its caller has judged it one
// by its name) entry by entry into the folder of its `target`, moving both
// bars and naming each entry in the status line, and removes it whatever the
// outcome; the log names it by its target.
UnpackOutcome UnpackArchive(const std::string& staged, const std::string& target, CProgress& progress,
                            IProgressSink& window, const StopRequest& stop);
