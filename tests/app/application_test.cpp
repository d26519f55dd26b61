#include <gtest/gtest.h>

#include <functional>
#include <windows.h>

#include <algorithm>

#include "app/install_command.h"
#include "app/startup.h"
#include "app/window_procedure.h"
#include "core/application.h"
#include "core/log.h"
#include "core/program_folder.h"
#include "support/app_fixture.h"
#include "support/log_lines.h"
#include "support/memory_window_operations.h"
#include "support/test_folder.h"
#include "support/test_window.h"
#include "transfer/network.h"

namespace {

// A real window driven by the program's own window procedure.
class MainWindowProcedureTest : public CApplicationTest {
protected:
    void SetUp() override
    {
        app.ui = &ui;
    }

    bool TimerPending()
    {
        MSG message;
        bool found = PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE);
        KillTimer(window, 1);
        return found;
    }

    CMemoryWindowOperations ui;
    CMainWindow owner{app};
    CTestWindow testWindow;
    HWND window = testWindow.Handle();
};

}  // namespace

TEST_F(MainWindowProcedureTest, OnlyTheFirstShowLocksTheControlsAndStartsTheTimer)
{
    EXPECT_EQ(owner.Handle(window, WM_SHOWWINDOW, TRUE, 0), 1);
    EXPECT_FALSE(ui.controlsEnabled);
    EXPECT_TRUE(app.firstShowDone);
    Sleep(20);
    EXPECT_TRUE(TimerPending());

    ui.controlsEnabled = true;
    EXPECT_EQ(owner.Handle(window, WM_SHOWWINDOW, TRUE, 0), 1);
    EXPECT_TRUE(ui.controlsEnabled);
    Sleep(20);
    EXPECT_FALSE(TimerPending());
}

TEST_F(MainWindowProcedureTest, CommandsFromUnknownSendersDoNothing)
{
    HWND edit = CreateWindowA("edit", "", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
    EXPECT_EQ(owner.Handle(window, WM_COMMAND, 0, reinterpret_cast<LPARAM>(edit)), 1);
    EXPECT_EQ(owner.Handle(window, WM_COMMAND, 0, 0), 1);
    EXPECT_TRUE(ui.shownMessages.empty());
    EXPECT_TRUE(ui.statusHistory.empty());
}

TEST_F(MainWindowProcedureTest, AQuitPostedToTheWindowGetsNoDefaultProcessing)
{
    EXPECT_EQ(owner.Handle(window, WM_QUIT, 7, 0), 0);
}

// A round's result that reaches a window already closing, or none at all,
// shows nothing, asks nothing and starts no other round.
TEST_F(MainWindowProcedureTest, AStartupResultTakenWhileClosingShowsNothing)
{
    ui.DisableControls();
    struct Case {
        const char* what;
        bool given, loaded, closing;
    } cases[] = {
        {"a catalogue while closing", true, true, true},
        {"no catalogue while closing", true, false, true},
        {"no result", false, false, false},
    };
    for (const Case& c : cases) {
        app.stopRequested = c.closing;
        StartupResult* result = nullptr;
        if (c.given) {
            result = new StartupResult;
            result->loaded = c.loaded;
            result->catalogue = CCatalogue("<items>\n[a]+\n");
            result->tree.nodes.push_back({-1, "a"});
            result->tree.marked.push_back(0);
            result->message = "Welcome.\n";
        }
        EXPECT_EQ(owner.Handle(window, kStartupEnded, 0, reinterpret_cast<LPARAM>(result)), 0) << c.what;
        EXPECT_EQ(ui.Outline(), "") << c.what;
        EXPECT_TRUE(ui.shownMessages.empty()) << c.what;
        EXPECT_FALSE(ui.controlsEnabled) << c.what;
        EXPECT_EQ(app.catalogueMessage, "") << c.what;
    }
    MSG quit;
    EXPECT_FALSE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

namespace {

// A user slow to answer: what the test does while a box is open happens
// before the box is answered.
class CSlowUser : public CMemoryWindowOperations {
public:
    int ShowMessage(HWND owner, const char* text, const char* caption, UINT type) override
    {
        if (whileShown)
            whileShown();
        return CMemoryWindowOperations::ShowMessage(owner, text, caption, type);
    }
    std::function<void()> whileShown;
};

}  // namespace

// Clicks on Install while a run lasts, queued or made while the box at its
// end is open, start nothing; the controls stay locked until the window
// thread has taken the run's end and answered it, and then the next click
// starts a run.
TEST_F(MainWindowProcedureTest, OneInstallRunAtATime)
{
    CTestFolder folder;
    CFreshLog log;
    CSlowUser user;
    CNetwork network(1);
    app.ui = &user;
    app.network = &network;
    app.mainWindow = window;
    app.installButton =
        CreateWindowA("button", "3. Install", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
    auto click = [this] {
        owner.Handle(window, WM_COMMAND, 0, reinterpret_cast<LPARAM>(app.installButton));
    };
    auto runsBegun = [] {
        std::vector<std::string> lines = LogLines();
        theLog.Reopen();
        return std::count(lines.begin(), lines.end(), "-= Installation =-");
    };

    // With nothing checked and no pak0.pk3 the run ends, and the window
    // thread asks the user to choose.
    click();
    click();
    ASSERT_TRUE(app.workers.WaitAll(10000));
    SetCurrentDirectoryA(folder.Path().c_str());
    EXPECT_EQ(runsBegun(), 1);
    EXPECT_TRUE(user.shownMessages.empty());
    EXPECT_FALSE(user.controlsEnabled) << "unlocked before the window thread took the run's end";
    click();
    EXPECT_EQ(runsBegun(), 1);

    bool lockedWhileShown = false;
    user.whileShown = [&] {
        lockedWhileShown = !user.controlsEnabled;
        click();
    };
    MSG ended;
    ASSERT_TRUE(PeekMessageA(&ended, window, kInstallRunEnded, kInstallRunEnded, PM_REMOVE));
    owner.Handle(window, ended.message, ended.wParam, ended.lParam);
    user.whileShown = nullptr;
    ASSERT_EQ(user.shownMessages.size(), 1u);
    EXPECT_EQ(user.shownMessages[0].text, "You haven't selected anything to instal !");
    EXPECT_TRUE(lockedWhileShown);
    EXPECT_EQ(runsBegun(), 1);
    EXPECT_TRUE(user.controlsEnabled);

    click();
    ASSERT_TRUE(app.workers.WaitAll(10000));
    SetCurrentDirectoryA(folder.Path().c_str());
    EXPECT_EQ(runsBegun(), 2);
    ASSERT_TRUE(PeekMessageA(&ended, window, kInstallRunEnded, kInstallRunEnded, PM_REMOVE));
    owner.Handle(window, ended.message, ended.wParam, ended.lParam);
}

TEST(EnterProgramFolder, MakesTheExecutablesFolderCurrentWithoutTrailingBackslash)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string expected(exe);
    expected.erase(expected.rfind('\\'));

    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    SetCurrentDirectoryA("C:\\");
    EnterProgramFolder();
    char now[MAX_PATH];
    GetCurrentDirectoryA(sizeof now, now);
    SetCurrentDirectoryA(before);
    EXPECT_STREQ(now, expected.c_str());
}
