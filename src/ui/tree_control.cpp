/*
 * Wraps one tree-view control, `tree`, with one or two messages per method. Every method but
 * NextItem does nothing, or returns a null, empty, default or false value, when no control is
 * attached; SetBold and Bold do the same for a null node.
 */
#include "ui/tree_control.h"

HTREEITEM CTreeControl::InsertNode(HTREEITEM parent, const std::string& text)
{
    if (!tree)
        return nullptr;
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    // The control copies the text on insertion, so the cast only satisfies the struct's non-const
    // field.
    insert.item.pszText = const_cast<char*>(text.c_str());
    insert.item.cchTextMax = static_cast<int>(text.size());
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void CTreeControl::DeleteAllNodes()
{
    // TVI_ROOT as the item removes every node at once.
    if (tree)
        SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

HTREEITEM CTreeControl::NextItem(HTREEITEM node, WPARAM relation)
{
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(node)));
}

std::string CTreeControl::NodeText(HTREEITEM node)
{
    // One byte more than kNodeTextBytes for the terminator; with no control, the still-empty
    // buffer gives an empty string.
    char buffer[kNodeTextBytes + 1] = "";
    if (!tree)
        return buffer;
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    // Terminated by hand in case the control filled the buffer to its end.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

CheckMark CTreeControl::CheckState(HTREEITEM node)
{
    if (!tree)
        return CheckMark{};
    LRESULT state = SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node), TVIS_STATEIMAGEMASK);
    // The state image index sits in bits 12 to 15: a state of 0x2000 shifts down to 2.
    return static_cast<CheckMark>((state & TVIS_STATEIMAGEMASK) >> 12);
}

void CTreeControl::SetCheckState(HTREEITEM node, CheckMark state)
{
    if (!tree)
        return;
    TVITEMA item = {};
    item.mask = TVIF_STATE;
    item.hItem = node;
    item.stateMask = TVIS_STATEIMAGEMASK;
    // The inverse shift: index 2 becomes 0x2000, and only the state-image bits change.
    item.state = INDEXTOSTATEIMAGEMASK(state);
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void CTreeControl::SetBold(HTREEITEM node, bool bold)
{
    if (!tree || !node)
        return;
    TVITEMA item = {};
    item.mask = TVIF_STATE;
    item.hItem = node;
    item.stateMask = TVIS_BOLD;
    item.state = bold ? TVIS_BOLD : 0;
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

bool CTreeControl::Bold(HTREEITEM node)
{
    if (!tree || !node)
        return false;
    TVITEMA item = {};
    item.mask = TVIF_STATE;
    item.hItem = node;
    item.stateMask = TVIS_BOLD;
    // True only when the query succeeds and the bold bit is set.
    return SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && (item.state & TVIS_BOLD);
}

void CTreeControl::SelectNode(HTREEITEM node)
{
    if (tree)
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
}

void CTreeControl::Expand(HTREEITEM node, WPARAM action)
{
    if (tree)
        SendMessageA(tree, TVM_EXPAND, action, reinterpret_cast<LPARAM>(node));
}

// The tree control takes WM_SETREDRAW for itself and stays visible; under
// Wine a changed box of a node in view then costs some 7 ms on a tree of
// 2000 nodes. The window's own WM_SETREDRAW marks it hidden as well, and the
// change is a moment's work.
void CTreeControl::HoldPainting()
{
    if (!tree)
        return;
    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    DefWindowProcA(tree, WM_SETREDRAW, FALSE, 0);
}

void CTreeControl::ResumePainting()
{
    if (!tree)
        return;
    DefWindowProcA(tree, WM_SETREDRAW, TRUE, 0);
    // The reverse of HoldPainting's order: the window is marked visible again before the control
    // paints. The invalidation then repaints everything changed while painting was held, erasing
    // the background first.
    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
}
