/*
 * Reads the catalogue at start-up by trying the mirrors in order. In a build with a public key, a
 * mirror's text counts only when its signature verifies and its signed number is not below the one
 * kept from earlier runs. RunStartup runs on a worker thread and fills a StartupResult with the
 * catalogue, its items tree, the items found installed, the header's message and the update check.
 * TakeStartupResult then shows that result on the window thread, or asks whether to try again. The
 * kept signed number is raised only after a mirror is believed.
 */
#include "app/startup.h"

#include <cstdio>
#include <utility>

#include "catalogue/catalogue_header.h"
#include "core/application.h"
#include "core/build_config.h"
#include "core/log.h"
#include "core/window_operations.h"
#include "install/installed_items.h"
#include "record/folder_listing.h"
#include "record/install_record.h"
#include "settings/catalogue_stamp.h"
#include "transfer/catalogue_fetch.h"
#include "ui/item_tree.h"
#include "update/signed_catalogue.h"

namespace {

// In a keyed build: whether mirror `index`'s `catalogue` is signed by the
// key, with a "; signed N" not below `newestBelieved`; its N into `stamp`.
bool CatalogueBelieved(CNetwork& network, const CatalogueMirrors& mirrors, int index, const CCatalogue& catalogue,
                       uint64_t newestBelieved, const StopRequest& stop, uint64_t& stamp)
{
    const char* url = mirrors.urls[index].c_str();
    std::string signature;
    // Without a signature this mirror is not believed, and the caller's loop goes on to the next
    // one.
    if (FetchCatalogueSignature(network, mirrors, index, signature, stop) != 0) {
        theLog.WriteFormatted("Catalogue signature missing: %s", url);
        return false;
    }
    CatalogueVerdict verdict = JudgeSignedCatalogue(catalogue, signature, mirrors.publicKey, newestBelieved);
    // Only a Believed verdict writes `stamp`; every other verdict is logged with the mirror's URL
    // and ends in false.
    switch (verdict.trust) {
    case CatalogueTrust::Believed:
        theLog.WriteFormatted("Catalogue signature verified (signed %llu).",
                              static_cast<unsigned long long>(verdict.stamp));
        stamp = verdict.stamp;
        return true;
    case CatalogueTrust::SignatureFails:
        theLog.WriteFormatted("Catalogue signature does not verify: %s", url);
        break;
    case CatalogueTrust::StampMissing:
        theLog.WriteFormatted("Catalogue signed without its \"; signed\" line: %s", url);
        break;
    case CatalogueTrust::Older:
        theLog.WriteFormatted("Catalogue older than one already taken (signed %llu, before %llu): %s",
                              static_cast<unsigned long long>(verdict.stamp),
                              static_cast<unsigned long long>(newestBelieved), url);
        break;
    }
    return false;
}

// One download of mirror `index`; true when its text holds an items block
// (and, in a keyed build, is believed: its "; signed N" goes to `stamp`).
bool TryMirror(CNetwork& network, const CatalogueMirrors& mirrors, int index, IProgressSink& progress,
               uint64_t newestBelieved, const StopRequest& stop, StartupResult& result, uint64_t& stamp)
{
    char status[64];
    // Mirrors are counted from 1 for the user: index 0 reads "from 1 source".
    std::snprintf(status, sizeof status, "Downloading config file from %i source", index + 1);
    progress.SetStatus(status);
    std::string text;
    // A failed or stopped download gives false, and the next mirror is tried.
    if (FetchCatalogue(network, mirrors, index, text, stop) != 0)
        return false;
    CCatalogue catalogue(std::move(text));
    // In a build without a key no signature is fetched and any text goes on to the scan.
    if (!mirrors.publicKey.empty() &&
        !CatalogueBelieved(network, mirrors, index, catalogue, newestBelieved, stop, stamp))
        return false;
    // Even a believed text fails without an items block. The tree is scanned straight into the
    // result, while the catalogue is moved in only after the scan succeeds.
    if (!ScanItems(catalogue, result.tree))
        return false;
    result.catalogue = std::move(catalogue);
    return true;
}

// The items of `tree` that the record of `installPath` says are installed.
// Names as the tree will give them back: the record knows items by those.
std::vector<std::string> FindInstalledItems(const CCatalogue& catalogue, const ItemsTree& tree,
                                            const std::string& installPath)
{
    std::vector<std::string> names;
    // One name for each node, in the tree's order.
    names.reserve(tree.nodes.size());
    for (const NewTreeNode& node : tree.nodes)
        names.push_back(node.text.substr(0, kNodeTextBytes));
    CFolderListing listing(installPath);
    return InstalledItems(catalogue, names, ReadInstallRecord(installPath), listing);
}

}  // namespace

bool OpenLog(CLog& log, CWindowOperations& window)
{
    if (log.Open())
        return true;
    window.ShowMessage(nullptr, "Nie uda\xb3o si\xea utworzy\xe6 pliku", "Log", MB_OK);
    return false;
}

StartupResult RunStartup(CNetwork& network, const CatalogueMirrors& mirrors, const std::string& installPath,
                         IProgressSink& progress, const StopRequest& stop)
{
    StartupResult result;
    bool keyed = !mirrors.publicKey.empty();
    // A build without a key keeps no number, so 0 is used and nothing is compared against it.
    uint64_t newestBelieved = keyed ? ReadCatalogueStamp(kCatalogueStampFile) : 0;
    uint64_t stamp = 0;
    // The loop stops at the first mirror that loads, at a stop request, or after kMirrorCount
    // tries. For example, if mirror 1 fails and mirror 2 loads, mirror 3 is never asked.
    for (int index = 0; index < kMirrorCount && !stop && !result.loaded; ++index)
        result.loaded = TryMirror(network, mirrors, index, progress, newestBelieved, stop, result, stamp);
    if (!result.loaded)
        return result;
    // The number is saved only when it is higher than the kept one. A failed save is only logged,
    // and the catalogue is still used.
    if (keyed && stamp > newestBelieved && !SaveCatalogueStamp(kCatalogueStampFile, stamp))
        theLog.WriteFormatted("Can't keep the catalogue's signed number in %s", kCatalogueStampFile);
    // Installed items and the header are looked at only once a catalogue has been loaded.
    result.installedItems = FindInstalledItems(result.catalogue, result.tree, installPath);
    ReadCatalogueHeader(network, progress, stop, result);
    return result;
}

void ReadCatalogueHeader(CNetwork& network, IProgressSink& progress, const StopRequest& stop, StartupResult& result)
{
    CatalogueHeader header = ReadHeader(result.catalogue);
    // Without a valid header the message and the update check stay at their defaults.
    if (!header.valid)
        return;
    result.message = header.message;
    result.update = CheckForUpdate(network, header, progress, kReleaseKey, stop);
}

bool TakeStartupResult(StartupResult result, CWindowOperations& window, CApplication& app)
{
    // Once closing has begun the round's result is dropped, and false starts no further round.
    if (app.stopRequested)
        return false;
    if (!result.loaded) {
        int answer = window.ShowMessage(nullptr, "Failed to download config file. Do you want to try again ?",
                                        "Tavrin", MB_RETRYCANCEL | MB_ICONWARNING);
        // Checked again, because closing may begin while the box is open.
        if (app.stopRequested)
            return false;
        if (answer == IDCANCEL) {
            theLog.WriteLine("Config downloading failure.");
            window.DeleteAllNodes();
            // The user gave up: the tree is emptied, the program is asked to end and no round
            // follows.
            app.RequestQuit(0);
            return false;
        }
        theLog.WriteLine("Retry");
        // True makes the caller start another round; the application's catalogue and tree are left
        // as they were.
        return true;
    }
    *app.catalogue = std::move(result.catalogue);
    ShowItemsTree(window, result.tree);
    ShowInstalledItems(window, result.installedItems);
    // The header's message is added to whatever the readme already holds, not put in its place.
    app.catalogueMessage += result.message;
    // When a newer release has started, the program is asked to end. The status and the controls
    // are still reset below, and false still means no further round.
    if (FinishUpdate(std::move(result.update), window, app.title))
        app.RequestQuit(0);
    window.View().SetStatus("");
    window.EnableControls();
    return false;
}
