#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <process.h>
#include <psapi.h>

#include <string>
#include <utility>

#include "core/application.h"
#include "app/message_loop.h"
#include "support/app_fixture.h"
#include "support/test_folder.h"
#include "support/test_window.h"
#include "ui/controls.h"
#include "ui/progress_view.h"
#include "ui/win32_window_operations.h"
#include "core/window_operations.h"

namespace {

// The real main window's controls, made by the program's own code, in a
// window of the test's.
class RealWindowTest : public CApplicationTest {
protected:
    void SetUp() override
    {
        app.ui = &real;
        app.instance = GetModuleHandleA(nullptr);
        app.mainWindow = mainWindow.Handle();
        CreateAllControls(app);
        ui = app.ui;
    }

    std::vector<HWND> Interactive()
    {
        CApplication& a = app;
        return {a.itemTree, a.installButton, a.aboutButton, a.folderButton, a.pak0Button,
                a.selectAllButton, a.selectNoneButton, a.punkBusterButton, a.pak0Edit,
                a.folderEdit, a.cpmaButton, a.defragButton, a.superHudButton,
                a.gameScannerButton, a.readmeButton, a.shortcutsButton};
    }

    CTestFolder folder;
    CTestWindow mainWindow;
    CWin32WindowOperations real{app, app.stopRequested};
    CWindowOperations* ui = nullptr;
};

}  // namespace

TEST_F(RealWindowTest, LockingTouchesTheSixteenInteractiveControlsOnly)
{
    ui->DisableControls();
    for (HWND control : Interactive())
        EXPECT_FALSE(IsWindowEnabled(control));
    for (HWND passive : {app.statusLabel, app.overallProgressBar, app.itemProgressBar,
                         app.infoTitleLabel, app.infoTextLabel, app.bannerImage})
        EXPECT_TRUE(IsWindowEnabled(passive));
    ui->EnableControls();
    for (HWND control : Interactive())
        EXPECT_TRUE(IsWindowEnabled(control));
}

// The window thread's own changes show at once.
TEST_F(RealWindowTest, TextsProgressAndEditBoxes)
{
    ui->View().SetStatus("Downloading");
    ui->View().SetInfoTexts("Map pack", "Twenty maps");
    ui->SetTitle("Tavrin-");
    EXPECT_EQ(TextOf(app.statusLabel), "Downloading");
    EXPECT_EQ(TextOf(app.infoTitleLabel), "Map pack");
    EXPECT_EQ(TextOf(app.infoTextLabel), "Twenty maps");
    EXPECT_EQ(TextOf(app.mainWindow), "Tavrin-");

    ui->View().SetOverallProgress(120);
    EXPECT_EQ(SendMessageA(app.overallProgressBar, PBM_GETPOS, 0, 0), 100);
    ui->View().SetOverallProgress(37);
    EXPECT_EQ(SendMessageA(app.overallProgressBar, PBM_GETPOS, 0, 0), 37);
    ui->View().SetItemProgress(64);
    EXPECT_EQ(SendMessageA(app.itemProgressBar, PBM_GETPOS, 0, 0), 64);
    EXPECT_EQ(SendMessageA(app.overallProgressBar, PBM_GETPOS, 0, 0), 37);

    ui->SetEditText(app.folderEdit, std::string(260, 'f'));
    EXPECT_EQ(ui->GetEditText(app.folderEdit), std::string(259, 'f'));
    EXPECT_EQ(ui->GetEditText(nullptr), "");
}

// The controls only borrow their fonts, the banner picture and the
// background brush; the application object owns them and lets them go.
TEST_F(RealWindowTest, TheControlsDrawingObjectsGoWithTheApplicationObject)
{
    const struct {
        const char* what;
        HGDIOBJ object;
        DWORD type;
    } objects[] = {
        {"label font", reinterpret_cast<HGDIOBJ>(SendMessageA(app.statusLabel, WM_GETFONT, 0, 0)), OBJ_FONT},
        {"edit font", reinterpret_cast<HGDIOBJ>(SendMessageA(app.pak0Edit, WM_GETFONT, 0, 0)), OBJ_FONT},
        {"banner", reinterpret_cast<HGDIOBJ>(SendMessageA(app.bannerImage, STM_GETIMAGE, IMAGE_BITMAP, 0)),
         OBJ_BITMAP},
        {"background", app.backgroundBrush.get(), OBJ_BRUSH},
    };
    for (const auto& row : objects)
        EXPECT_EQ(row.type, GetObjectType(row.object)) << row.what;
    DestroyWindow(app.mainWindow);
    StartApplicationAnew();
    for (const auto& row : objects)
        EXPECT_EQ(0u, GetObjectType(row.object)) << row.what << " outlived its owner";
}

TEST_F(RealWindowTest, TreeNodesTextsAndCheckStates)
{
    HTREEITEM group = ui->InsertNode(nullptr, "Maps");
    HTREEITEM item = ui->InsertNode(group, std::string(60, 'n'));
    HTREEITEM second = ui->InsertNode(nullptr, "Config");
    EXPECT_EQ(ui->FirstTopNode(), group);
    EXPECT_EQ(ui->FirstChild(group), item);
    EXPECT_EQ(ui->NextSibling(group), second);
    EXPECT_EQ(ui->NextSibling(second), nullptr);
    EXPECT_EQ(ui->NodeText(item), std::string(49, 'n'));

    EXPECT_EQ(ui->CheckState(group), 1);
    ui->SetCheckState(group, checkChecked);
    EXPECT_EQ(ui->CheckState(group), 2);
    EXPECT_EQ(ui->CheckState(item), 1);

    ui->SelectNode(item);
    EXPECT_EQ(ui->SelectedNode(), item);

    ui->DeleteAllNodes();
    EXPECT_EQ(ui->FirstTopNode(), nullptr);
    HTREEITEM fresh = ui->InsertNode(nullptr, "Fresh");
    EXPECT_EQ(ui->FirstTopNode(), fresh);
}

// What the in-memory tree copies from the control: a group opens within a
// closed parent, a selection opens its parents, and closing a parent over
// the selection moves it up, all while the painting is held.
TEST_F(RealWindowTest, NodesOpenAndCloseAsTheMemoryTreeHasThem)
{
    HTREEITEM group = ui->InsertNode(nullptr, "Maps");
    HTREEITEM inner = ui->InsertNode(group, "Duel");
    HTREEITEM item = ui->InsertNode(inner, "q3dm17");
    auto open = [this](HTREEITEM node) {
        return (SendMessageA(app.itemTree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node), TVIS_EXPANDED) &
                TVIS_EXPANDED) != 0;
    };
    ui->HoldTreePainting();
    ui->ExpandNode(inner);
    EXPECT_TRUE(open(inner));
    EXPECT_FALSE(open(group));
    ui->SelectNode(item);
    EXPECT_TRUE(open(group));
    ui->CollapseNode(group);
    EXPECT_FALSE(open(group));
    EXPECT_TRUE(open(inner));
    EXPECT_EQ(ui->SelectedNode(), group);
    ui->ResumeTreePainting();
}

// A worker's changes go into the progress record and never wait for the window:
// the window shows them on its timer while the worker runs, the last one
// of each control once more when it ends, and what repeats costs nothing.
TEST_F(RealWindowTest, AWorkersChangesReachTheControlsOnTheTimerAndTheLastAtItsEnd)
{
    app.mainThreadId = GetCurrentThreadId();
    ui->BeginShowingWorker();
    static HANDLE halfway = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    static HANDLE goOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE worker = reinterpret_cast<HANDLE>(_beginthreadex(
        nullptr, 0,
        [](void* parameter) -> unsigned {
            CApplication& app = *static_cast<CApplication*>(parameter);
            CWindowOperations* ui = app.ui;
            for (int i = 0; i <= 50; ++i) {
                ui->SetStatus("entry " + std::to_string(i));
                ui->SetItemProgress(10 + i);
                ui->SetOverallProgress(20 + i);
            }
            ui->SetInfoTexts("Map pack", "Twenty maps");
            SetEvent(halfway);
            WaitForSingleObject(goOn, 10000);
            ui->SetStatus("finished");
            ui->SetItemProgress(100);
            ui->SetOverallProgress(99);
            app.RequestQuit(0);
            return 0;
        },
        &app, 0, nullptr));
    // The timer shows the worker's last values while it still runs.
    ASSERT_EQ(WaitForSingleObject(halfway, 10000), WAIT_OBJECT_0);
    for (DWORD start = GetTickCount(); GetTickCount() - start < 200;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(5);
    }
    EXPECT_EQ(TextOf(app.statusLabel), "entry 50");
    EXPECT_EQ(SendMessageA(app.itemProgressBar, PBM_GETPOS, 0, 0), 60);
    EXPECT_EQ(SendMessageA(app.overallProgressBar, PBM_GETPOS, 0, 0), 70);
    EXPECT_EQ(TextOf(app.infoTitleLabel), "Map pack");
    EXPECT_EQ(TextOf(app.infoTextLabel), "Twenty maps");

    SetEvent(goOn);
    RunMessageLoop();
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);
    // Its end shows what the worker left, whether or not a tick came after it.
    ui->EndShowingWorker();
    EXPECT_EQ(TextOf(app.statusLabel), "finished");
    EXPECT_EQ(SendMessageA(app.itemProgressBar, PBM_GETPOS, 0, 0), 100);
    EXPECT_EQ(SendMessageA(app.overallProgressBar, PBM_GETPOS, 0, 0), 99);
}

// What a worker writes reaches no control by itself: the window shows it
// on its timer or at the worker's end. What the window thread shows at once
// stays in the record, so a later show of the worker's does not undo it.
TEST_F(RealWindowTest, AWorkersWritesWaitForTheWindowAndTheWindowsOwnStay)
{
    ui->View().SetInfoTexts("Duel maps", "Five maps");
    ui->BeginShowingWorker();
    ui->SetStatus("Initializing");
    ui->SetOverallProgress(10);
    EXPECT_EQ(TextOf(app.statusLabel), "");
    EXPECT_EQ(SendMessageA(app.overallProgressBar, PBM_GETPOS, 0, 0), 0);
    ui->EndShowingWorker();
    EXPECT_EQ(TextOf(app.statusLabel), "Initializing");
    EXPECT_EQ(SendMessageA(app.overallProgressBar, PBM_GETPOS, 0, 0), 10);
    EXPECT_EQ(TextOf(app.infoTitleLabel), "Duel maps");
    EXPECT_EQ(TextOf(app.infoTextLabel), "Five maps");

    ui->SetInfoTexts("Map pack", "Twenty maps");
    ui->BeginShowingWorker();
    ui->EndShowingWorker();
    EXPECT_EQ(TextOf(app.infoTitleLabel), "Map pack");
    EXPECT_EQ(TextOf(app.infoTextLabel), "Twenty maps");
}

// A bar's move costs a repaint of its own: on the timer the bars follow at
// most every 50 ms while the status line follows every tick, and the end
// shows each bar exactly.
TEST_F(RealWindowTest, OnTheTimerTheBarsFollowAtMostEveryFiftyMillisecondsAndExactlyAtTheEnd)
{
    CProgressRecord record;
    CProgressView view(app, record);
    view.BeginShowingWorker();
    auto write = [&record](const std::string& status, unsigned percent) {
        record.SetStatus(status);
        record.SetItemProgress(percent);
        record.SetOverallProgress(percent);
    };
    auto bars = [this] {
        return std::make_pair(SendMessageA(app.itemProgressBar, PBM_GETPOS, 0, 0),
                              SendMessageA(app.overallProgressBar, PBM_GETPOS, 0, 0));
    };
    auto at = [](LRESULT item, LRESULT overall) { return std::make_pair(item, overall); };
    Sleep(60);  // whatever the making of the controls showed is over

    // Taken before the first show, so the bars cannot have moved earlier.
    DWORD before = GetTickCount();
    write("first", 10);
    view.Show(true);
    DWORD after = GetTickCount();
    EXPECT_EQ(bars(), at(10, 10));
    write("second", 20);
    view.Show(true);
    EXPECT_EQ(TextOf(app.statusLabel), "second");
    // A machine too slow to come back within the interval cannot show the hold.
    if (GetTickCount() - before < 50)
        EXPECT_EQ(bars(), at(10, 10)) << "a bar moved twice within 50 ms";
    // The tick count moves in steps of up to 16 ms under Wine: waited by it.
    while (GetTickCount() - after < 50)
        Sleep(10);
    view.Show(true);
    EXPECT_EQ(bars(), at(20, 20));

    write("third", 30);
    view.Show(true);
    view.EndShowingWorker();
    EXPECT_EQ(TextOf(app.statusLabel), "third");
    EXPECT_EQ(bars(), at(30, 30));
}

// The window goes first, as when it is closed during a run: a worker that
// goes on writing waits for nothing, costs no memory, and the last show
// touches no control.
TEST_F(RealWindowTest, AWorkerOutlivingTheWindowWaitsForNothingAndLeaksNothing)
{
    app.mainThreadId = GetCurrentThreadId();
    ui->BeginShowingWorker();
    DestroyWindow(app.mainWindow);
    auto privateBytes = [] {
        PROCESS_MEMORY_COUNTERS_EX counters = {};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters);
        return counters.PrivateUsage;
    };
    SIZE_T before = privateBytes();
    HANDLE worker = reinterpret_cast<HANDLE>(_beginthreadex(
        nullptr, 0,
        [](void* parameter) -> unsigned {
            CWindowOperations* ui = static_cast<CApplication*>(parameter)->ui;
            for (int i = 0; i < 200000; ++i) {
                ui->SetStatus("Downloading block " + std::to_string(i) + " of a file with a long name");
                ui->SetOverallProgress(static_cast<unsigned>(i % 100));
            }
            return 0;
        },
        &app, 0, nullptr));
    EXPECT_EQ(WaitForSingleObject(worker, 20000), WAIT_OBJECT_0);
    CloseHandle(worker);
    EXPECT_LT(privateBytes(), before + 1024 * 1024);
    // The last show finds no control to set, and sets none.
    ui->EndShowingWorker();
    EXPECT_FALSE(IsWindow(app.overallProgressBar));
    app.mainWindow = nullptr;
}

// The window thread reads the whole tree at the Install click.
TEST_F(RealWindowTest, TheWholeTreeIsReadAsTheNodeOperationsGiveIt)
{
    HTREEITEM maps = ui->InsertNode(nullptr, "Maps");
    HTREEITEM duel = ui->InsertNode(maps, "Duel");
    ui->InsertNode(duel, std::string(60, 'd'));
    HTREEITEM team = ui->InsertNode(maps, "Team");
    HTREEITEM config = ui->InsertNode(nullptr, "Config");
    for (int i = 0; i < 450; ++i)
        ui->InsertNode(team, "Map " + std::to_string(i));
    ui->SetCheckState(duel, checkChecked);
    ui->SetCheckState(config, checkChecked);
    std::vector<TreeNodeState> read = ui->ReadAllNodes();

    std::vector<std::string> outline;
    for (const TreeNodeState& node : read)
        outline.push_back(std::to_string(node.depth) + " " + std::to_string(node.checkState) + " " + node.text);
    std::vector<std::string> expected = {"0 1 Maps", "1 2 Duel", "2 1 " + std::string(49, 'd'), "1 1 Team"};
    for (int i = 0; i < 450; ++i)
        expected.push_back("2 1 Map " + std::to_string(i));
    expected.push_back("0 2 Config");
    EXPECT_EQ(outline, expected);
}

// Bold is the node's own state: it leaves the check box and the text as
// they are, and a node's second setting replaces its first.
TEST_F(RealWindowTest, ANodeShowsBoldAndPlainAgain)
{
    HTREEITEM maps = ui->InsertNode(nullptr, "Maps");
    HTREEITEM duel = ui->InsertNode(maps, "Duel");
    ui->SetCheckState(duel, checkChecked);
    EXPECT_FALSE(ui->NodeBold(duel));
    ui->SetNodeBold(duel, true);
    EXPECT_TRUE(ui->NodeBold(duel));
    EXPECT_FALSE(ui->NodeBold(maps));
    EXPECT_EQ(ui->CheckState(duel), checkChecked);
    EXPECT_EQ(ui->NodeText(duel), "Duel");
    ui->SetNodeBold(duel, true);
    ui->SetNodeBold(duel, false);
    EXPECT_FALSE(ui->NodeBold(duel));
    EXPECT_EQ(ui->CheckState(duel), checkChecked);
    EXPECT_FALSE(ui->NodeBold(nullptr));
}

TEST_F(RealWindowTest, AWorkerReachesTheControlsWhileTheLoopRunsAndEndsIt)
{
    app.mainThreadId = GetCurrentThreadId();
    ui->BeginShowingWorker();
    _beginthread(
        [](void* parameter) {
            CApplication& app = *static_cast<CApplication*>(parameter);
            CWindowOperations* ui = app.ui;
            for (int i = 0; i < 200; ++i)
                ui->SetStatus("block " + std::to_string(i));
            app.RequestQuit(5);
        },
        0, &app);
    EXPECT_EQ(RunMessageLoop(), 5);
    ui->EndShowingWorker();
    EXPECT_EQ(TextOf(app.statusLabel), "block 199");
}
