/*
 * Connects the window operations to the application's Win32 controls. Progress goes into the
 * record and view members, plain controls are reached through their handles on `app`, and each
 * tree call is passed to the CTreeControl built over `app.itemTree`. Enabling, reading and setting
 * a control skip it when its handle is null.
 */
#include "ui/win32_window_operations.h"

#include "core/application.h"

// `tree` holds a reference to `app.itemTree`, so a tree handle set after this constructor is still
// the one used. `view` receives `record`, which is declared before it and so is built first.
CWin32WindowOperations::CWin32WindowOperations(CApplication& app, const StopRequest& stop)
    : app(app), stop(stop), view(app, record), tree(app.itemTree)
{
}

// Sent at once: the next instance looks for the window by its title as
// soon as it starts.
void CWin32WindowOperations::SetTitle(const std::string& text)
{
    SendMessageA(app.mainWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CWin32WindowOperations::EnableAll(BOOL enable)
{
    // A handle still null here is skipped, so the list may name controls this window lacks.
    HWND controls[] = {
        app.itemTree, app.installButton, app.aboutButton, app.folderButton,
        app.pak0Button, app.selectAllButton, app.selectNoneButton,
        app.punkBusterButton, app.pak0Edit, app.folderEdit, app.cpmaButton,
        app.defragButton, app.superHudButton, app.gameScannerButton,
        app.readmeButton, app.shortcutsButton,
    };
    for (HWND control : controls)
        if (control)
            EnableWindow(control, enable);
}

void CWin32WindowOperations::DisableControls() { EnableAll(FALSE); }
void CWin32WindowOperations::EnableControls() { EnableAll(TRUE); }

std::string CWin32WindowOperations::GetEditText(HWND edit)
{
    // 260 bytes hold at most 259 characters and the terminator; a null edit gives an empty string.
    char buffer[260] = "";
    if (edit)
        GetWindowTextA(edit, buffer, sizeof buffer);
    return buffer;
}

void CWin32WindowOperations::SetEditText(HWND edit, const std::string& text)
{
    if (edit)
        SetWindowTextA(edit, text.c_str());
}

int CWin32WindowOperations::ShowMessage(HWND owner, const char* text, const char* caption, UINT type)
{
    // The stop is checked before each box, so a worker's question never waits on a closing window.
    if (stop)
        return IDCANCEL;
    return MessageBoxA(owner, text, caption, type);
}

HTREEITEM CWin32WindowOperations::InsertNode(HTREEITEM parent, const std::string& text)
{
    return tree.InsertNode(parent, text);
}

void CWin32WindowOperations::DeleteAllNodes() { tree.DeleteAllNodes(); }
// TVGN_ROOT and TVGN_CARET need no start item; the caret query gives null when nothing is
// selected.
HTREEITEM CWin32WindowOperations::FirstTopNode() { return tree.NextItem(nullptr, TVGN_ROOT); }
HTREEITEM CWin32WindowOperations::FirstChild(HTREEITEM node) { return tree.NextItem(node, TVGN_CHILD); }
HTREEITEM CWin32WindowOperations::NextSibling(HTREEITEM node) { return tree.NextItem(node, TVGN_NEXT); }
HTREEITEM CWin32WindowOperations::SelectedNode() { return tree.NextItem(nullptr, TVGN_CARET); }
std::string CWin32WindowOperations::NodeText(HTREEITEM node) { return tree.NodeText(node); }
CheckMark CWin32WindowOperations::CheckState(HTREEITEM node) { return tree.CheckState(node); }
void CWin32WindowOperations::SetCheckState(HTREEITEM node, CheckMark state) { tree.SetCheckState(node, state); }
void CWin32WindowOperations::SetNodeBold(HTREEITEM node, bool bold) { tree.SetBold(node, bold); }
bool CWin32WindowOperations::NodeBold(HTREEITEM node) { return tree.Bold(node); }
void CWin32WindowOperations::SelectNode(HTREEITEM node) { tree.SelectNode(node); }
void CWin32WindowOperations::CollapseNode(HTREEITEM node) { tree.Expand(node, TVE_COLLAPSE); }
void CWin32WindowOperations::ExpandNode(HTREEITEM node) { tree.Expand(node, TVE_EXPAND); }
void CWin32WindowOperations::HoldTreePainting() { tree.HoldPainting(); }
void CWin32WindowOperations::ResumeTreePainting() { tree.ResumePainting(); }
