#pragma once
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>

#include "core/window_operations.h"

// Lets the tree take a worker's reads in one message each: its own
// procedure stays behind ours. Done once, on the window thread, when the
// control is made.
bool AcceptWorkerMessages(HWND control);

// The item tree's operations, each a message or two to the control that
// `tree` names once it is made; with none made they do nothing. Only the
// window thread changes the tree; a worker may read it whole.
class CTreeControl {
public:
    explicit CTreeControl(const HWND& tree) : tree(tree) {}

    HTREEITEM InsertNode(HTREEITEM parent, const std::string& text);
    // From a worker: a few hundred nodes a trip to the window thread.
    std::vector<TreeNodeState> ReadAllNodes(CWindowOperations& nodes);
    void DeleteAllNodes();
    HTREEITEM NextItem(HTREEITEM node, WPARAM relation);
    std::string NodeText(HTREEITEM node);
    CheckMark CheckState(HTREEITEM node);
    void SetCheckState(HTREEITEM node, CheckMark state);
    void SelectNode(HTREEITEM node);
    void Expand(HTREEITEM node, WPARAM action);
    void HoldPainting();
    void ResumePainting();

private:
    const HWND& tree;
};
