#include "ui/tree_control.h"

namespace {

// A worker's walk of the whole tree goes to the window thread a batch of
// nodes a trip: each trip between threads costs far more under Wine than
// reading a node, and a batch is short enough that the window answers in
// between.
constexpr size_t kNodesPerTrip = 200;

struct TreeRead {
    CWindowOperations* nodes;
    CWindowOperations::TreeWalk* walk;
    std::vector<TreeNodeState>* states;
    bool more;
};

constexpr UINT kReadTree = WM_APP + 0x56;

// The control's own procedure, kept in its user data: a window property
// would cost a trip to the server under Wine for every message the control
// gets, some 60 us, which made "Select all" on a large tree take seconds.
WNDPROC OriginalProcedure(HWND control)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_USERDATA));
}

LRESULT CALLBACK ControlProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kReadTree) {
        TreeRead& read = *reinterpret_cast<TreeRead*>(lParam);
        read.more = read.nodes->ReadNodes(*read.walk, kNodesPerTrip, *read.states);
        return 0;
    }
    return CallWindowProcA(OriginalProcedure(control), control, message, wParam, lParam);
}

// True for a control made to take them (AcceptWorkerMessages); any other is
// sent nothing of ours.
bool TakesWorkerMessages(HWND control)
{
    return GetWindowLongPtrA(control, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(ControlProcedure);
}

bool OnWindowThread(HWND control)
{
    return GetWindowThreadProcessId(control, nullptr) == GetCurrentThreadId();
}

}  // namespace

bool AcceptWorkerMessages(HWND control)
{
    if (TakesWorkerMessages(control))
        return true;
    LONG_PTR original = GetWindowLongPtrA(control, GWLP_WNDPROC);
    if (!original)
        return false;
    SetWindowLongPtrA(control, GWLP_USERDATA, original);
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProcedure));
    return true;
}

HTREEITEM CTreeControl::InsertNode(HTREEITEM parent, const std::string& text)
{
    if (!tree)
        return nullptr;
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text.c_str());
    insert.item.cchTextMax = static_cast<int>(text.size());
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::vector<TreeNodeState> CTreeControl::ReadAllNodes(CWindowOperations& nodes)
{
    std::vector<TreeNodeState> states;
    CWindowOperations::TreeWalk walk;
    if (!tree || OnWindowThread(tree) || !TakesWorkerMessages(tree)) {
        while (nodes.ReadNodes(walk, SIZE_MAX, states)) {
        }
        return states;
    }
    TreeRead read = {&nodes, &walk, &states, false};
    // A trip that is not carried out leaves `more` false.
    do {
        read.more = false;
        SendMessageA(tree, kReadTree, 0, reinterpret_cast<LPARAM>(&read));
    } while (read.more && tree);
    return states;
}

void CTreeControl::DeleteAllNodes()
{
    if (tree)
        SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

HTREEITEM CTreeControl::NextItem(HTREEITEM node, WPARAM relation)
{
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(node)));
}

std::string CTreeControl::NodeText(HTREEITEM node)
{
    char buffer[50] = "";
    if (!tree)
        return buffer;
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

CheckMark CTreeControl::CheckState(HTREEITEM node)
{
    if (!tree)
        return CheckMark{};
    LRESULT state = SendMessageA(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(node), TVIS_STATEIMAGEMASK);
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
    item.state = INDEXTOSTATEIMAGEMASK(state);
    SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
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
    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
}
