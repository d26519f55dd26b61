#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

#include "core/progress.h"
#include "core/progress_sink.h"
#include "core/workers.h"
#include "install/checked_items.h"
#include "install/install_plan.h"

class CCatalogue;
class CLookAhead;
class CNetwork;
class CRunRecord;
class CSettings;
class CWindowOperations;

// What a run is given when the Install click starts it, read on the window
// thread at the click.
struct InstallOrder {
    // The two paths as the edit boxes held them.
    std::string pak0Path;
    std::string installPath;
    InstallChoice choice;
    InstallPlan plan;
    bool showMessage = false;  // the catalogue's message is still to be shown
    std::vector<std::string> treeItems;  // the text of every node of the tree
    // Whose items the tree shows; it lasts as long as the program.
    const CCatalogue* catalogue = nullptr;
};

// What the window thread reads at the click: the checked items in the tree,
// the plan of their files below `installPath`; with `hashesRequired`, every
// file record must carry its SHA-256.
InstallOrder OrderInstall(CWindowOperations& window, const CCatalogue& catalogue, const std::string& pak0Path,
                          const std::string& installPath, bool showMessage, bool hashesRequired);

// What a run hands back to the window thread when it is over.
struct InstallReport {
    bool nothingChosen = false;  // no pak0.pk3 and no item: the user is to be told
    bool messageDue = false;     // the catalogue's message is to be shown now
    std::vector<std::string> installedItems;  // the tree's items installed once the run is over
};

// One install run: what it is given when it starts, where it reports, and
// its own counts. The window thread makes one for each run it starts, locks
// the controls for it, and ends it and unlocks them when the run is over.
class CInstallRun {
public:
    CInstallRun(CNetwork& network, IProgressSink& window, InstallOrder order, const StopRequest& stop);
    ~CInstallRun();

    CNetwork& network;
    // All of the window a run reaches: what it shows of itself.
    IProgressSink& window;
    const StopRequest& stop;
    const InstallOrder order;

    // How many files are fetched at once; 1 fetches each at its turn only.
    int transfers = 1;
    // The free space an archive's entries must fit; the disk's own when empty.
    std::optional<uint64_t> freeBytes;

    CProgress progress;
    std::string currentFileName;  // the current file, as the status line names it
    bool someItemFailed = false;
    // Fetches the plan's files in its order, those after the current one
    // while it is worked on.
    std::unique_ptr<CLookAhead> lookAhead;
    // What the installation folder's record says, kept up to date as files
    // take their places.
    std::unique_ptr<CRunRecord> record;
    InstallReport report;  // the run's outcome, once it is over
};

struct DownloadReport;
// What a file download of the run reports, shown on the run's bars and
// status line, the bytes of a file started anew counted once.
DownloadReport DownloadReportOf(CInstallRun& run);

// Body of an install thread: copy pak0.pk3, download and unpack every
// chosen item, and leave the outcome in run.report. The controls stay
// locked from the click until its owner has taken the report.
void RunInstall(CInstallRun& run);

// On the window thread once the run is over, before the controls are
// unlocked: asks the user to choose, or shows the catalogue's message once
// and records in `settings` that it was shown.
void AnswerReport(const InstallReport& report, CWindowOperations& window, CSettings& settings,
                  const std::string& catalogueMessage, HWND owner);
