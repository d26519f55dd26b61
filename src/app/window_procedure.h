#pragma once
#include <string>
#include <utility>
#include <windows.h>
#include <commctrl.h>

#include "app/install_command.h"
#include "app/remove_command.h"
#include "transfer/catalogue_fetch.h"

class CApplication;

// Posted to the main window by the start-up thread as its last act; its
// LPARAM is the round's StartupResult, which the window then owns. Handled,
// it returns 1 when another round has begun.
constexpr UINT kStartupEnded = WM_APP + 0x11;

// The main window's messages and the commands of its controls, carried out
// on the window thread for the application object it is given. The start-up
// reads the catalogue from `mirrors`.
class CMainWindow {
public:
    explicit CMainWindow(CApplication& app, CatalogueMirrors mirrors = BuiltInMirrors())
        : app(app), install(app), remove(app), mirrors(std::move(mirrors))
    {
    }

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    struct CommandRow {
        HWND CApplication::*sender;
        void (CMainWindow::*operation)();
    };
    static const CommandRow kCommands[];

    void OnCommand(HWND sender);
    // True when the message is handled and the control's own handling is to be skipped.
    bool OnNotify(const NMHDR* header);
    void OpenItemMenu(bool fromKeyboard, POINT at);
    void OnFirstShow(HWND window);
    void OnStartupTimer(HWND window);
    void StartStartupRound(HWND window);
    LRESULT OnStartupEnded(HWND window, LPARAM result);
    void OnDestroy();

    // Install and Remove run one at a time, whichever started first.
    bool RunActive() const { return install.Running() || remove.Running(); }
    void Install();
    void Remove(const std::string& item);
    void ChoosePak0();
    void ChooseFolder();
    void ShowAbout();
    void SelectAllItems();
    void SelectNoItems();
    void UpdatePunkBusterNow();
    void MakeCpmaShortcut();
    void MakeDefragShortcut();
    void MakeSuperHudShortcut();
    void MakeGameScannerShortcut();
    void ShowReadme();
    void MakeAllShortcuts();
    // What the installation folder box holds now.
    std::string InstallFolder();

    CApplication& app;
    CInstallCommand install;
    CRemoveCommand remove;
    const CatalogueMirrors mirrors;
};

// The main window class's procedure: the window's CMainWindow, given to
// CreateWindowExA as its creation parameter, handles each message.
LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
