/*
 * Routes the main window's messages to CMainWindow, which carries out the buttons' commands
 * through a table of control handles, opens the item tree's menu, and starts the start-up rounds,
 * installs and removals on worker threads. The first WM_SHOWWINDOW locks the controls and sets a
 * timer; the timer starts a round, whose worker posts kStartupEnded with its result; taking it may
 * begin another round. Install and Remove post their own end messages, which hand control back to
 * their commands. On destroy the settings are saved, the stop flag is raised and the workers are
 * waited for.
 */
#include "app/window_procedure.h"

#include <memory>
#include <windowsx.h>

#include "app/startup.h"
#include "core/application.h"
#include "core/window_operations.h"
#include "install/catalogue_message.h"
#include "install/punkbuster.h"
#include "install/shortcuts.h"
#include "resource.h"
#include "settings/settings.h"
#include "ui/about_dialog.h"
#include "ui/choosers.h"
#include "ui/item_menu.h"
#include "ui/item_tree.h"
#include "update/hand_over.h"

namespace {

// How long closing waits for a worker to notice the stop request; a worker
// checks it at least once a second.
constexpr DWORD kWorkerWaitMs = 10000;

}  // namespace

// Each row pairs a handle field of the application object with the method its click runs. Controls
// that share a number are told apart this way; OnCommand takes the first row whose handle matches.
const CMainWindow::CommandRow CMainWindow::kCommands[] = {
    {&CApplication::installButton, &CMainWindow::Install},
    {&CApplication::pak0Button, &CMainWindow::ChoosePak0},
    {&CApplication::folderButton, &CMainWindow::ChooseFolder},
    {&CApplication::aboutButton, &CMainWindow::ShowAbout},
    {&CApplication::selectAllButton, &CMainWindow::SelectAllItems},
    {&CApplication::selectNoneButton, &CMainWindow::SelectNoItems},
    {&CApplication::punkBusterButton, &CMainWindow::UpdatePunkBusterNow},
    {&CApplication::cpmaButton, &CMainWindow::MakeCpmaShortcut},
    {&CApplication::defragButton, &CMainWindow::MakeDefragShortcut},
    {&CApplication::superHudButton, &CMainWindow::MakeSuperHudShortcut},
    {&CApplication::gameScannerButton, &CMainWindow::MakeGameScannerShortcut},
    {&CApplication::readmeButton, &CMainWindow::ShowReadme},
    {&CApplication::shortcutsButton, &CMainWindow::MakeAllShortcuts},
};

std::string CMainWindow::InstallFolder()
{
    return app.ui->GetEditText(app.folderEdit);
}

void CMainWindow::Install()
{
    // Refused while a removal runs; Start itself refuses a second install.
    if (!remove.Running())
        install.Start();
}

void CMainWindow::Remove(const std::string& item)
{
    // Nothing is asked while an install or a removal runs.
    if (RunActive())
        return;
    // Read once, so the question and the removal use the same folder.
    std::string folder = InstallFolder();
    // The question's box lets queued clicks through: one may have started a
    // run meanwhile.
    if (remove.Ask(folder, item) && !RunActive())
        remove.Start(folder, item);
}

void CMainWindow::ChoosePak0() { ChoosePak0File(*app.ui, app.mainWindow, app.pak0Edit); }
void CMainWindow::ChooseFolder() { ChooseInstallFolder(*app.ui, app.folderEdit); }
void CMainWindow::ShowAbout() { ShowAboutDialog(app.instance, app.mainWindow); }
void CMainWindow::SelectAllItems() { SelectAll(*app.ui); }
void CMainWindow::SelectNoItems() { SelectNone(*app.ui); }
// Each of these reads the folder box at the moment of the click.
void CMainWindow::UpdatePunkBusterNow() { UpdatePunkBuster(InstallFolder(), app.mainWindow); }
void CMainWindow::MakeCpmaShortcut() { CreateCpmaShortcut(InstallFolder()); }
void CMainWindow::MakeDefragShortcut() { CreateDefragShortcut(InstallFolder()); }
void CMainWindow::MakeSuperHudShortcut() { CreateSuperHudShortcut(InstallFolder()); }
void CMainWindow::MakeGameScannerShortcut() { CreateGameScannerShortcut(InstallFolder()); }
void CMainWindow::ShowReadme() { ShowCatalogueMessage(*app.ui, app.mainWindow, app.catalogueMessage); }
void CMainWindow::MakeAllShortcuts() { CreateAllShortcuts(InstallFolder()); }

void CMainWindow::OnCommand(HWND sender)
{
    // No control sent it (a menu or an accelerator): a control not made yet
    // would otherwise match.
    if (!sender)
        return;
    // A sender found in no row, such as an edit box's notification, is ignored.
    for (const CommandRow& row : kCommands)
        if (app.*row.sender == sender) {
            (this->*row.operation)();
            return;
        }
}

bool CMainWindow::OnNotify(const NMHDR* header)
{
    // Only the item tree's notifications are handled here; false lets the rest go on to
    // DefWindowProcA.
    if (header->hwndFrom != app.itemTree)
        return false;
    // The common-control codes are negative numbers, so they are cast to compare with the UINT
    // code.
    if (header->code == static_cast<UINT>(NM_CLICK)) {
        OnTreeClick(*app.ui, header);
    } else if (header->code == TVN_SELCHANGEDA) {
        // Each selection change shows the newly selected item's information from the catalogue.
        ShowSelectedItemInfo(*app.ui, *app.catalogue);
    } else if (header->code == static_cast<UINT>(NM_RCLICK)) {
        // Handled here, the control sends no WM_CONTEXTMENU after it.
        DWORD position = GetMessagePos();
        // GetMessagePos packs the screen point as an LPARAM does, so the same macros unpack it.
        OpenItemMenu(false, {GET_X_LPARAM(position), GET_Y_LPARAM(position)});
        return true;
    }
    return false;
}

// A right click on a node, or the context-menu key on the selected one.
void CMainWindow::OpenItemMenu(bool fromKeyboard, POINT at)
{
    // A locked tree, or a window under a box, sends no menu message, but
    // one may be posted.
    if (RunActive() || !IsWindowEnabled(app.itemTree) || !IsWindowEnabled(app.mainWindow))
        return;
    HTREEITEM node = MenuNode(app.itemTree, fromKeyboard, at);
    // No node at the point means no menu.
    if (!node)
        return;
    // The node is selected and its text taken before the menu opens, so the removal names the node
    // the menu was opened on.
    app.ui->SelectNode(node);
    std::string item = app.ui->NodeText(node);
    // Whether the node is bold, which marks an installed item, is passed to the menu.
    if (ChooseFromItemMenu(app.mainWindow, at, app.ui->NodeBold(node)) == IDM_REMOVE_ITEM)
        Remove(item);
}

void CMainWindow::OnFirstShow(HWND window)
{
    // The controls stay locked until a round's result is taken.
    app.ui->DisableControls();
    // Set now, so any later WM_SHOWWINDOW does not start the start-up again.
    app.firstShowDone = true;
    // The round starts from the timer, after this showing message has returned.
    SetTimer(window, IDT_STARTUP, 1, nullptr);
}

void CMainWindow::OnStartupTimer(HWND window)
{
    // The timer is one-shot: killed at its first tick.
    KillTimer(window, IDT_STARTUP);
    app.ui->View().SetStatus("Downloading config file");
    StartStartupRound(window);
}

// The worker is given what it needs and hands its result back with its end
// message; a result the window can no longer take goes with the worker.
void CMainWindow::StartStartupRound(HWND window)
{
    CNetwork& network = *app.network;
    IProgressSink& progress = *app.ui;
    const StopRequest& stop = app.stopRequested;
    const CatalogueMirrors& from = mirrors;
    // Read here, on the window thread; the worker gets a copy and reads no control.
    std::string folder = InstallFolder();
    app.ui->BeginShowingWorker();
    // The references point to objects that last until the process ends: the network, the window
    // operations and the stop flag belong to WinMain's objects, and `mirrors` is this object's,
    // which WinMain also owns.
    if (!app.workers.Start([&network, &progress, &stop, &from, folder, window] {
            auto result = std::make_unique<StartupResult>(RunStartup(network, from, folder, progress, stop));
            // Ownership passes to the message only when the post succeeds; otherwise the
            // unique_ptr deletes the result in the worker.
            if (PostMessageA(window, kStartupEnded, 0, reinterpret_cast<LPARAM>(result.get())))
                result.release();
        }))
        app.ui->EndShowingWorker();
}

LRESULT CMainWindow::OnStartupEnded(HWND window, LPARAM ended)
{
    // Takes ownership of the posted result, which is deleted on return whatever happens.
    std::unique_ptr<StartupResult> result(reinterpret_cast<StartupResult*>(ended));
    app.ui->EndShowingWorker();
    // A message without a result, or a round that needs no retry, returns 0.
    if (!result || !TakeStartupResult(std::move(*result), *app.ui, app))
        return 0;
    // Retry: a new round, with the folder box read again.
    StartStartupRound(window);
    return 1;
}

void CMainWindow::OnDestroy()
{
    // The boxes are read into the settings while the controls still exist.
    app.settings->pak0Path = app.ui->GetEditText(app.pak0Edit);
    app.settings->installFolder = app.ui->GetEditText(app.folderEdit);
    app.settings->Save();
    // From here on a worker's question is answered unasked, and every
    // transfer and unpacking ends at its next check.
    app.stopRequested = true;
    // Waits up to kWorkerWaitMs; a worker still running after that is ended by ExitProcess in
    // WinMain.
    app.workers.WaitAll(kWorkerWaitMs);
    app.RequestQuit(0);
}

LRESULT CMainWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        StartupHandOver();
        break;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_QUIT:
        return 0;
    case WM_SHOWWINDOW:
        if (!app.firstShowDone)
            OnFirstShow(window);
        // These messages are taken here and never reach DefWindowProcA.
        return 1;
    case WM_TIMER:
        if (wParam == IDT_STARTUP)
            OnStartupTimer(window);
        return 1;
    case WM_COMMAND:
        OnCommand(reinterpret_cast<HWND>(lParam));
        return 1;
    // The command's End also tolerates an end message that arrives with no run.
    case kInstallRunEnded:
        install.End();
        return 0;
    case kRemoveEnded:
        remove.End();
        return 0;
    case kStartupEnded:
        return OnStartupEnded(window, lParam);
    case WM_NOTIFY:
        // TRUE only for a right click on the tree, skipping the control's own handling of it.
        if (OnNotify(reinterpret_cast<const NMHDR*>(lParam)))
            return TRUE;
        break;
    case WM_CONTEXTMENU:
        // Only the tree's context menu is handled; other windows' go to DefWindowProcA.
        if (reinterpret_cast<HWND>(wParam) == app.itemTree) {
            // From the keyboard the position is -1.
            OpenItemMenu(lParam == -1, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        }
        break;
    // Static controls draw their text transparently over the window colour and use the
    // application's background brush.
    case WM_CTLCOLORSTATIC: {
        HDC context = reinterpret_cast<HDC>(wParam);
        SetBkMode(context, TRANSPARENT);
        SetBkColor(context, kWindowColour);
        return reinterpret_cast<LRESULT>(app.backgroundBrush.get());
    }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The CMainWindow passed as CreateWindowExA's last argument is kept in the window's user data
    // from WM_NCCREATE on; any message that arrives before it finds no owner.
    if (message == WM_NCCREATE) {
        auto create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto owner = reinterpret_cast<CMainWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // With no owner stored yet, the default handling applies.
    if (!owner)
        return DefWindowProcA(window, message, wParam, lParam);
    return owner->Handle(window, message, wParam, lParam);
}
