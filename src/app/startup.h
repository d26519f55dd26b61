#pragma once
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/items_scan.h"
#include "core/workers.h"
#include "update/update_check.h"

class CApplication;
class CLog;
class CNetwork;
class CWindowOperations;
class IProgressSink;
struct CatalogueMirrors;

// Opens the log; when it cannot be written, a box in `window` says so.
bool OpenLog(CLog& log, CWindowOperations& window);

// What one round of the start-up thread found, for the window thread.
struct StartupResult {
    // A mirror's text held an items block; without one the rest is empty.
    bool loaded = false;
    CCatalogue catalogue;
    ItemsTree tree;
    std::string message;  // the header's, for the readme button
    UpdateOutcome update;
    std::vector<std::string> installedItems;  // the tree's items installed in the folder
};

// Body of the start-up thread: one round of the mirrors, until one's text
// holds an items block; then the items installed in `installPath` are
// found, its header is read and a newer release looked for. The status line
// tells how it goes.
StartupResult RunStartup(CNetwork& network, const CatalogueMirrors& mirrors, const std::string& installPath,
                         IProgressSink& progress, const StopRequest& stop);

// The header part of it, on the catalogue read into `result`: keeps the
// message and runs the update check with the version.
void ReadCatalogueHeader(CNetwork& network, IProgressSink& progress, const StopRequest& stop, StartupResult& result);

// On the window thread, once a round has ended: without a catalogue the
// user is asked whether to try again, and true means another round; with
// one the window shows its tree, marked nodes checked, installed items in
// bold, and the update's
// end, and the controls are unlocked. The program is asked to end when the
// user gives up or a newer release has started. Once the window is closing
// nothing is shown or asked.
bool TakeStartupResult(StartupResult result, CWindowOperations& window, CApplication& app);
