#include <windows.h>
#include <commctrl.h>

#include "support/catalogue_fixture.h"
#include "ui/item_tree.h"
#include "support/test_window.h"
#include "support/whole_file.h"
#include "ui/win32_window_operations.h"

namespace {

// The same outline as CMemoryWindowOperations::Outline, read through any
// window operations.
std::string OutlineOf(CWindowOperations& ui, HTREEITEM first, int depth = 0)
{
    std::string out;
    for (HTREEITEM node = first; node; node = ui.NextSibling(node)) {
        out += std::string(depth * 2, ' ') + (ui.CheckState(node) == checkChecked ? "[x] " : "[ ] ") +
               ui.NodeText(node) + "\n";
        out += OutlineOf(ui, ui.FirstChild(node), depth + 1);
    }
    return out;
}

// ShowItemsTree into a real tree view, made as the program makes it to take
// a worker's reads.
class RealTreeTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&classes);
        app.mainWindow = mainWindow.Handle();
        app.itemTree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES,
                                       354, 2, 275, 300, app.mainWindow, nullptr, nullptr,
                                       nullptr);
        ShowWindow(app.mainWindow, SW_SHOW);
    }
    CTestWindow mainWindow;
    CWin32WindowOperations real{app, app.stopRequested};
};

TEST_F(RealTreeTest, TheControlShowsWhatTheMemoryTreeShows)
{
    Load(ReadWholeFile(TAVRIN_TEST_DATA "/sample_catalogue.txt") + "#Deep+;\n#er;\n[leaf]+\n!!!!\n[x]");
    ItemsTree tree;
    ASSERT_TRUE(ScanItems(Catalogue(), tree));
    ShowItemsTree(window, tree);
    ShowItemsTree(real, tree);
    EXPECT_EQ(OutlineOf(real, real.FirstTopNode()), window.Outline());
    // Painting is back on: the control is visible and repaints.
    EXPECT_TRUE(IsWindowVisible(app.itemTree));
    // The control still answers its own messages.
    HTREEITEM added = real.InsertNode(nullptr, "After");
    EXPECT_EQ(real.NodeText(added), "After");
}

}  // namespace
