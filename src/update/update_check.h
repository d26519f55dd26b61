#pragma once
#include <string>

#include "core/workers.h"
#include "update/verified_release.h"

struct CatalogueHeader;
class CNetwork;
class CWindowOperations;
class IProgressSink;

// What the update check leaves for the window thread.
struct UpdateOutcome {
    // none: no newer release, or the window is closing and nothing is to be
    // told; failed: the user is to be told; ready: `release` is to be started.
    enum class Kind { none, failed, ready };
    Kind kind = Kind::none;
    CVerifiedRelease release;
};

// On a worker: compares the catalogue's version with our own and, for a
// newer one, downloads it, showing the download on the upper bar of
// `progress`; with a `releaseKey` (PEM; empty for none) it is ready only once
// its signature verifies and it carries the announced version. Asks and
// tells the user nothing.
UpdateOutcome CheckForUpdate(CNetwork& network, const CatalogueHeader& header, IProgressSink& progress,
                             const std::string& releaseKey, const StopRequest& stop);

// On the window thread: tells the user that the update failed, or starts a
// ready release in this instance's place; when it cannot start, the user is
// told and this instance, titled `ownTitle`, goes on. True only when a newer
// release was started: this instance is then to end.
bool FinishUpdate(UpdateOutcome outcome, CWindowOperations& window, const std::string& ownTitle);
