#pragma once
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>

#include "core/window_operations.h"

// The item tree's operations, each a message or two to the control that
// `tree` names once it is made; with none made they do nothing. Only the
// window thread reaches the tree.
class CTreeControl {
public:
    explicit CTreeControl(const HWND& tree) : tree(tree) {}

    HTREEITEM InsertNode(HTREEITEM parent, const std::string& text);
    void DeleteAllNodes();
    HTREEITEM NextItem(HTREEITEM node, WPARAM relation);
    std::string NodeText(HTREEITEM node);
    CheckMark CheckState(HTREEITEM node);
    void SetCheckState(HTREEITEM node, CheckMark state);
    void SetBold(HTREEITEM node, bool bold);
    bool Bold(HTREEITEM node);
    void SelectNode(HTREEITEM node);
    void Expand(HTREEITEM node, WPARAM action);
    void HoldPainting();
    void ResumePainting();

private:
    const HWND& tree;
};
