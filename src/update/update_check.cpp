/*
 * Runs an update in two halves. On a worker, CheckForUpdate compares versions, downloads a newer
 * release to tmp.exe with progress on the item bar, and records what happened in an UpdateOutcome.
 * On the window thread, FinishUpdate reports a failure or passes the held release to
 * StartNewRelease by move. If the release cannot be started, it clears the bar and deletes the
 * download.
 */
#include "update/update_check.h"

#include <windows.h>

#include <utility>

#include "catalogue/catalogue_header.h"
#include "core/log.h"
#include "core/progress.h"
#include "core/window_operations.h"
#include "transfer/transfer_recipe.h"
#include "update/hand_over.h"
#include "update/release_version.h"
#include "update/update_download.h"

namespace {

// A relative name, resolved against the current directory both when downloaded and when deleted.
constexpr char kUpdateFile[] = "tmp.exe";

void TellUpdateFailed(CWindowOperations& window)
{
    window.ShowMessage(nullptr, "Can't update Quake3 Tavrin !", "Q3 Tavrin", MB_OK);
}

}  // namespace

UpdateOutcome CheckForUpdate(CNetwork& network, const CatalogueHeader& header, IProgressSink& progressSink,
                             const std::string& releaseKey, const StopRequest& stop)
{
    UpdateOutcome outcome;
    const CatalogueVersion& version = header.version;
    if (!IsNewerThanThisProgram(version)) {
        theLog.WriteLine("No update avaliable");
        return outcome;
    }
    theLog.WriteFormatted("Updating to %i.%i%i", version.major, version.minor, version.patch);
    progressSink.SetStatus("Updating");
    theLog.WriteFormatted("Update from: %s", header.updateUrlLine.c_str());

    int size = header.updateSize;
    CProgress progress(progressSink);
    // An updateSize of 0 or below gives 0, which DownloadUpdate takes as accepting any size.
    progress.itemSize = size > 0 ? static_cast<uint32_t>(size) : 0;  // no size, no bar
    ExpectedRelease expected;
    expected.size = progress.itemSize;
    expected.version = version;
    expected.key = releaseKey;
    // Captures locals by reference, so it must not be kept past the DownloadUpdate call.
    ReceivedCallback received = [&progress, &progressSink](uint32_t bytes) {
        progress.AddReceived(bytes);
        progressSink.SetStatus("Downloading update");
    };
    const std::string& url = header.updateUrl;
    int code = DownloadUpdate(network, url, kUpdateFile, expected, received, stop, outcome.release);
    if (code == 0) {
        outcome.kind = UpdateOutcome::Kind::ready;
        return outcome;
    }
    // The signature failure is logged apart from the others, since its code is no libcurl code.
    if (code == kUpdateNotSigned)
        theLog.WriteLine("Update signature not verified.");
    // The bar shows no half download once this version goes on; a stop
    // means the user is closing the window: nothing to tell.
    if (code != kTransferStopped) {
        // On a stop, `kind` stays none, so FinishUpdate tells the user nothing.
        progress.ResetItemProgress();
        outcome.kind = UpdateOutcome::Kind::failed;
    }
    theLog.WriteFormatted("Update failure (%i).", code);
    return outcome;
}

bool FinishUpdate(UpdateOutcome outcome, CWindowOperations& window, const std::string& ownTitle)
{
    if (outcome.kind == UpdateOutcome::Kind::failed)
        TellUpdateFailed(window);
    if (outcome.kind != UpdateOutcome::Kind::ready)
        return false;
    // StartNewRelease closes the held file whether or not the start succeeds.
    int startError = StartNewRelease(std::move(outcome.release), window, ownTitle);
    if (startError == 0)
        return true;
    // Cleared through the view here because this runs on the window thread.
    window.View().SetItemProgress(0);
    TellUpdateFailed(window);
    theLog.WriteFormatted("Update start failure (%i).", startError);
    // The file is no longer held after StartNewRelease, so it can be deleted.
    DeleteFileA(kUpdateFile);
    return false;
}
