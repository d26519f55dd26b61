#include "ui/item_tree.h"

#include <set>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/items_scan.h"
#include "core/window_operations.h"

namespace {

// Selecting each node below in turn opens its parents and shows its
// description: work at every node for steps no one sees. Their end is made
// directly: every node below takes `below`, every group below opens.
// Returns the last node the walk would select, null when there is none. Its
// own stack: a deep tree cannot exhaust the window thread's.
HTREEITEM SetBelow(CWindowOperations& ui, HTREEITEM node, CheckMark below)
{
    std::vector<HTREEITEM> openGroups, groups;
    HTREEITEM last = nullptr;
    HTREEITEM current = ui.FirstChild(node);
    while (current || !openGroups.empty()) {
        if (!current) {
            current = ui.NextSibling(openGroups.back());
            openGroups.pop_back();
            continue;
        }
        ui.SetCheckState(current, below);
        last = current;
        if (HTREEITEM first = ui.FirstChild(current)) {
            openGroups.push_back(current);
            groups.push_back(current);
            current = first;
        } else {
            current = ui.NextSibling(current);
        }
    }
    // Deepest first: a group opens while its parent is still closed.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        ui.ExpandNode(*group);
    return last;
}

// Leaves `node` in the state opposite to its subtree, so that the control's
// own toggle after a click puts it in line. The node is closed while the
// groups below it open, which the control does without laying them out.
void SetSubtree(CWindowOperations& ui, HTREEITEM node, CheckMark below)
{
    ui.HoldTreePainting();
    ui.SetCheckState(node, below == checkChecked ? checkUnchecked : checkChecked);
    if (ui.FirstChild(node)) {
        ui.CollapseNode(node);
        ui.SelectNode(SetBelow(ui, node, below));
    }
    ui.ResumeTreePainting();
}

// Every top node ends closed in `state`. The walk ends on the last top node
// with anything below it: its last node selected, then the top closed over
// it, which moves the selection up in the control.
void SetWholeTree(CWindowOperations& ui, CheckMark state)
{
    ui.HoldTreePainting();
    HTREEITEM lastTop = nullptr, lastVisited = nullptr;
    for (HTREEITEM top = ui.FirstTopNode(); top; top = ui.NextSibling(top)) {
        ui.CollapseNode(top);
        if (HTREEITEM last = SetBelow(ui, top, state)) {
            lastTop = top;
            lastVisited = last;
        }
        ui.SetCheckState(top, state);
    }
    if (lastVisited) {
        ui.SelectNode(lastVisited);
        ui.CollapseNode(lastTop);
    }
    ui.ResumeTreePainting();
}

}  // namespace

// Repainting the tree after every insertion would cost far more under Wine
// than inserting.
void ShowItemsTree(CWindowOperations& window, const ItemsTree& tree)
{
    window.HoldTreePainting();
    std::vector<HTREEITEM> handles = window.InsertNodes(tree.nodes);
    for (int index : tree.marked)
        if (index >= 0 && static_cast<size_t>(index) < handles.size())
            window.SetCheckState(handles[index], checkChecked);
    window.ResumeTreePainting();
}

// A node whose font changes is laid out again; held, the tree does that
// once for all of them.
void ShowInstalledItems(CWindowOperations& window, const std::vector<std::string>& installed)
{
    const std::set<std::string> names(installed.begin(), installed.end());
    window.HoldTreePainting();
    window.ForEachNode([&](HTREEITEM node, int) { window.SetNodeBold(node, names.count(window.NodeText(node)) > 0); });
    window.ResumeTreePainting();
}

void ShowItemRemoved(CWindowOperations& window, const std::string& item)
{
    window.ForEachNode([&](HTREEITEM node, int) {
        if (window.NodeText(node) == item)
            window.SetNodeBold(node, false);
    });
}

void CheckSubtree(CWindowOperations& ui, HTREEITEM node) { SetSubtree(ui, node, checkChecked); }
void UncheckSubtree(CWindowOperations& ui, HTREEITEM node) { SetSubtree(ui, node, checkUnchecked); }
void SelectAll(CWindowOperations& ui) { SetWholeTree(ui, checkChecked); }
void SelectNone(CWindowOperations& ui) { SetWholeTree(ui, checkUnchecked); }

void ShowSelectedItemInfo(CWindowOperations& ui, const CCatalogue& catalogue)
{
    HTREEITEM node = ui.SelectedNode();
    if (!node) {
        // An emptied tree has no name to look up.
        ui.View().SetInfoTexts("", "");
        return;
    }
    std::string name = ui.NodeText(node);
    ui.View().SetInfoTexts(name, catalogue.ItemDescription(name));
}

void OnCheckBoxClick(CWindowOperations& ui, HTREEITEM node)
{
    ui.SelectNode(node);
    if (ui.CheckState(node) == checkUnchecked)
        CheckSubtree(ui, node);
    else
        UncheckSubtree(ui, node);
}

TVHITTESTINFO HitTestTree(HWND tree, POINT screen)
{
    TVHITTESTINFO hit = {};
    hit.pt = screen;
    MapWindowPoints(HWND_DESKTOP, tree, &hit.pt, 1);
    SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return hit;
}

void OnTreeClick(CWindowOperations& ui, const NMHDR* header)
{
    DWORD position = GetMessagePos();
    TVHITTESTINFO hit = HitTestTree(header->hwndFrom, {static_cast<short>(LOWORD(position)),
                                                       static_cast<short>(HIWORD(position))});
    if (hit.hItem && (hit.flags & TVHT_ONITEMSTATEICON))
        OnCheckBoxClick(ui, hit.hItem);
    // The control then toggles the clicked box itself.
}
