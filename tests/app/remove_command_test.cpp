#include <gtest/gtest.h>

#include <windows.h>

#include "app/remove_command.h"
#include "core/application.h"
#include "support/app_fixture.h"
#include "support/memory_window_operations.h"
#include "support/test_folder.h"
#include "support/test_window.h"
#include "ui/item_tree.h"

namespace {

TEST(RemoveQuestion, NamesTheItemAndCountsItsFiles)
{
    const struct {
        size_t files;
        const char* text;
    } cases[] = {
        {0, "Remove \"Map pack\"?\n\n0 files will be deleted."},
        {1, "Remove \"Map pack\"?\n\n1 file will be deleted."},
        {2, "Remove \"Map pack\"?\n\n2 files will be deleted."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveQuestion("Map pack", c.files), c.text);
}

// A tree of "a" twice and "e", all installed, in a window of the test's own.
class RemoveCommandTest : public CApplicationTest {
protected:
    void SetUp() override
    {
        app.ui = &ui;
        app.mainWindow = testWindow.Handle();
        a = ui.InsertNode(nullptr, "a");
        again = ui.InsertNode(nullptr, "a");
        e = ui.InsertNode(nullptr, "e");
        ShowInstalledItems(ui, {"a", "e"});
    }

    // The remove thread's end, taken as the window thread takes it.
    bool TakeEnd()
    {
        if (!app.workers.WaitAll(10000))
            return false;
        MSG ended;
        if (!PeekMessageA(&ended, app.mainWindow, kRemoveEnded, kRemoveEnded, PM_REMOVE))
            return false;
        command.End();
        return true;
    }

    CMemoryWindowOperations ui;
    CTestWindow testWindow;
    CTestFolder folder;
    CRemoveCommand command{app};
    HTREEITEM a, again, e;
};

TEST_F(RemoveCommandTest, AsksInTheMainWindowAndTakesOnlyYes)
{
    ui.answers = {IDNO, IDYES};
    EXPECT_FALSE(command.Ask(folder.Path(), "a"));
    EXPECT_TRUE(command.Ask(folder.Path(), "a"));
    ASSERT_EQ(ui.shownMessages.size(), 2u);
    // Nothing recorded in an empty folder: nothing goes.
    EXPECT_EQ(ui.shownMessages[0].text, RemoveQuestion("a", 0));
    EXPECT_EQ(ui.shownMessages[0].caption, "Quake 3 Tavrin 2");
    EXPECT_EQ(ui.shownMessages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_FALSE(command.Running());
    EXPECT_TRUE(ui.controlsEnabled);
}

// The controls stay locked from the start to the window thread's taking of
// the end; then the item's nodes alone are no longer bold.
TEST_F(RemoveCommandTest, LocksUntilItsEndThenShowsTheItemRemoved)
{
    command.Start(folder.Path(), "a");
    EXPECT_TRUE(command.Running());
    EXPECT_FALSE(ui.controlsEnabled);
    ASSERT_TRUE(app.workers.WaitAll(10000));
    EXPECT_FALSE(ui.controlsEnabled) << "unlocked before the window thread took the end";
    EXPECT_TRUE(ui.NodeBold(a));

    MSG ended;
    ASSERT_TRUE(PeekMessageA(&ended, app.mainWindow, kRemoveEnded, kRemoveEnded, PM_REMOVE));
    command.End();
    EXPECT_FALSE(command.Running());
    EXPECT_TRUE(ui.controlsEnabled);
    EXPECT_FALSE(ui.NodeBold(a));
    EXPECT_FALSE(ui.NodeBold(again));
    EXPECT_TRUE(ui.NodeBold(e));

    // An end message with no removal running changes nothing.
    command.End();
    EXPECT_TRUE(ui.NodeBold(e));
}

TEST_F(RemoveCommandTest, StartsNothingWhileRunningOrClosing)
{
    command.Start(folder.Path(), "a");
    command.Start(folder.Path(), "e");
    ASSERT_TRUE(TakeEnd());
    EXPECT_TRUE(ui.NodeBold(e)) << "a second removal started";
    MSG more;
    EXPECT_FALSE(PeekMessageA(&more, app.mainWindow, kRemoveEnded, kRemoveEnded, PM_REMOVE));

    app.stopRequested = true;
    command.Start(folder.Path(), "e");
    EXPECT_FALSE(command.Running());
    EXPECT_TRUE(ui.controlsEnabled);
    EXPECT_TRUE(app.workers.WaitAll(0));
}

}  // namespace
