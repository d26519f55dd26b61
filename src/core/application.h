#pragma once
#include <memory>
#include <string>
#include <windows.h>

#include "core/scoped_win.h"
#include "core/workers.h"

// Background of the main window and of its static controls.
constexpr COLORREF kWindowColour = RGB(236, 233, 216);

class CCatalogue;
class CNetwork;
class CSettings;
class CWindowOperations;

// The application object: what lives as long as the window does (every
// control handle, the catalogue, the settings), and nothing of a single
// install run, which has its own. The program's entry makes the one it runs
// on and hands it down; its parts are made at the top, which knows their
// types.
class CApplication {
public:
    CApplication();
    ~CApplication();

    // Ends the main message loop; may be called from any thread.
    void RequestQuit(int exitCode);

    std::string title;
    HWND mainWindow = nullptr;
    HINSTANCE instance = nullptr;
    std::unique_ptr<CCatalogue> catalogue;
    std::unique_ptr<CSettings> settings;
    CGdiObject<HBRUSH> backgroundBrush;
    HWND itemTree = nullptr;
    HWND overallProgressBar = nullptr;
    HWND itemProgressBar = nullptr;
    HWND installButton = nullptr, aboutButton = nullptr, pak0Button = nullptr, folderButton = nullptr;
    HWND selectAllButton = nullptr, selectNoneButton = nullptr, punkBusterButton = nullptr;
    HWND cpmaButton = nullptr, defragButton = nullptr, superHudButton = nullptr;
    HWND gameScannerButton = nullptr, readmeButton = nullptr;
    HWND pak0Edit = nullptr, folderEdit = nullptr;
    HWND statusLabel = nullptr, bannerImage = nullptr;
    CGdiObject<HBITMAP> banner;
    HWND infoTextLabel = nullptr, infoTitleLabel = nullptr;
    CGdiObject<HFONT> labelFont, editFont;
    HWND shortcutsButton = nullptr;
    std::string catalogueMessage;

    // Every transfer of the program goes through it.
    CNetwork* network = nullptr;
    // The window operations in use: the real controls, or a test's stand-in.
    CWindowOperations* ui = nullptr;
    DWORD mainThreadId = 0;
    bool firstShowDone = false;
    CWorkers workers;
    StopRequest stopRequested{false};
};

