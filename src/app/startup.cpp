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
#include "transfer/catalogue_fetch.h"
#include "ui/item_tree.h"

namespace {

// One download of mirror `index`; true when its text holds an items block.
bool TryMirror(CNetwork& network, const CatalogueMirrors& mirrors, int index, IProgressSink& progress,
               const StopRequest& stop, StartupResult& result)
{
    char status[64];
    std::snprintf(status, sizeof status, "Downloading config file from %i source", index + 1);
    progress.SetStatus(status);
    std::string text;
    if (FetchCatalogue(network, mirrors, index, text, stop) != 0)
        return false;
    CCatalogue catalogue(std::move(text));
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
    for (int index = 0; index < kMirrorCount && !stop && !result.loaded; ++index)
        result.loaded = TryMirror(network, mirrors, index, progress, stop, result);
    if (!result.loaded)
        return result;
    result.installedItems = FindInstalledItems(result.catalogue, result.tree, installPath);
    ReadCatalogueHeader(network, progress, stop, result);
    return result;
}

void ReadCatalogueHeader(CNetwork& network, IProgressSink& progress, const StopRequest& stop, StartupResult& result)
{
    CatalogueHeader header = ReadHeader(result.catalogue);
    if (!header.valid)
        return;
    result.message = header.message;
    result.update = CheckForUpdate(network, header, progress, kReleaseKey, stop);
}

bool TakeStartupResult(StartupResult result, CWindowOperations& window, CApplication& app)
{
    if (app.stopRequested)
        return false;
    if (!result.loaded) {
        int answer = window.ShowMessage(nullptr, "Failed to download config file. Do you want to try again ?",
                                        "Tavrin", MB_RETRYCANCEL | MB_ICONWARNING);
        if (app.stopRequested)
            return false;
        if (answer == IDCANCEL) {
            theLog.WriteLine("Config downloading failure.");
            window.DeleteAllNodes();
            app.RequestQuit(0);
            return false;
        }
        theLog.WriteLine("Retry");
        return true;
    }
    *app.catalogue = std::move(result.catalogue);
    ShowItemsTree(window, result.tree);
    ShowInstalledItems(window, result.installedItems);
    app.catalogueMessage += result.message;
    if (FinishUpdate(std::move(result.update), window, app.title))
        app.RequestQuit(0);
    window.View().SetStatus("");
    window.EnableControls();
    return false;
}
