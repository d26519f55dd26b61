#include "app/install_command.h"

#include "core/application.h"
#include "core/build_config.h"
#include "core/window_operations.h"
#include "install/install_run.h"
#include "settings/settings.h"
#include "ui/item_tree.h"

CInstallCommand::CInstallCommand(CApplication& app) : app(app) {}

CInstallCommand::~CInstallCommand() = default;

void CInstallCommand::Start()
{
    if (activeRun)
        return;
    CWindowOperations& window = *app.ui;
    // Locked from the click to the run's true end: nothing touches its paths
    // or tree meanwhile, and a click that the thread's last moments let
    // through still finds the run here.
    window.DisableControls();
    // The window thread reads what the run needs now, and the run gets it
    // as a value: it never reads a control or the tree.
    InstallOrder order = OrderInstall(window, *app.catalogue, window.GetEditText(app.pak0Edit),
                                      window.GetEditText(app.folderEdit), app.settings->showMessage,
                                      kReleaseKey[0] != '\0');
    activeRun = std::make_unique<CInstallRun>(*app.network, window, std::move(order), app.stopRequested);
    activeRun->transfers = kTransfers;
    CInstallRun* run = activeRun.get();
    HWND mainWindow = app.mainWindow;
    window.BeginShowingWorker();
    bool started = app.workers.Start([run, mainWindow] {
        RunInstall(*run);
        PostMessageA(mainWindow, kInstallRunEnded, 0, 0);
    });
    if (!started) {
        activeRun.reset();
        window.EndShowingWorker();
        window.EnableControls();
    }
}

void CInstallCommand::End()
{
    if (!activeRun)
        return;
    // The run's last state is shown before any box opens over it.
    app.ui->EndShowingWorker();
    ShowInstalledItems(*app.ui, activeRun->report.installedItems);
    AnswerReport(activeRun->report, *app.ui, *app.settings, app.catalogueMessage, app.mainWindow);
    activeRun.reset();
    app.ui->EnableControls();
}
