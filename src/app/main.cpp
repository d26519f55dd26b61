// The program's entry: log header, window, controls, message loop, exit lines.
#include <windows.h>

#include "app/message_loop.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "core/application.h"
#include "core/build_config.h"
#include "core/log.h"
#include "core/scoped_win.h"
#include "core/version.h"
#include "core/window_operations.h"
#include "resource.h"
#include "transfer/network.h"
#include "ui/controls.h"
#include "ui/hyperlink.h"
#include "ui/win32_window_operations.h"

namespace {

bool RegisterMainWindowClass(HINSTANCE instance, HBRUSH background)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_APP));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = "Quake3 Tavrin";
    return RegisterClassExA(&windowClass) != 0;
}

void WriteLogHeader()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    theLog.WriteLine("---=== Tavrin Log ===---");
    theLog.WriteFormatted("version: %s", VersionText().c_str());
    theLog.WriteFormatted("%i.%i.%i  %i:%i", now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // Before any delay-loaded DLL is called: system DLLs come from the
    // system folder only, never from the program's folder or the current one.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The one application object and the real controls it works through;
    // both last until the process ends.
    CApplication app;
    CWin32WindowOperations realWindow(app, app.stopRequested);
    app.ui = &realWindow;
    app.mainThreadId = GetCurrentThreadId();
    OpenLog(theLog, *app.ui);
    WriteLogHeader();
    app.firstShowDone = false;

    // The class paints with it until the process ends.
    CGdiObject<HBRUSH> classBrush(CreateSolidBrush(kWindowColour));
    if (!RegisterMainWindowClass(instance, classBrush.get())) {
        app.ui->ShowMessage(nullptr, "Nie uda\xb3o si\xea utworzy\xe6 okna", "B\xb3\xb9" "d O.o", MB_OK);
        theLog.WriteLine("Tworzenie okna nie uda\xb3o sie (RegisterClassEx)");
        return 0;
    }
    app.instance = instance;
    // The About dialog's links need their class.
    CHyperlinkClass hyperlinkClass;
    // Before any worker: libcurl's global start is not safe on two threads.
    // It lives until the process ends.
    CNetwork network(kTransfers);
    app.network = &network;
    CMainWindow owner(app);
    app.mainWindow = CreateWindowExA(0, "Quake3 Tavrin", app.title.c_str(),
                                        WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 15, 15, 632, 438,
                                        nullptr, nullptr, instance, &owner);
    CreateAllControls(app);
    ShowWindow(app.mainWindow, SW_SHOW);

    int exitCode = RunMessageLoop();

    theLog.WriteBlankLines(1);
    theLog.WriteFormatted("Exit code: %i\n", exitCode);
    theLog.WriteLine("---=== Tavrin Log ===---");
    // A worker that did not stop in time ends with the process here, before
    // the objects it may still use are destroyed under it.
    ExitProcess(static_cast<UINT>(exitCode));
}
