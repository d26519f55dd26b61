#pragma once
#include "core/window_operations.h"
#include "core/workers.h"
#include "ui/progress_record.h"
#include "ui/progress_view.h"
#include "ui/tree_control.h"

class CApplication;

// Window operations on the real controls of `app`. What a worker shows goes
// into the progress record, which the view shows on the window thread; the
// window thread's own changes go through the view. The tree is changed on
// the window thread only.
class CWin32WindowOperations : public CWindowOperations {
public:
    // `stop`: the window is closing, and a worker's question is answered as
    // its Cancel button without being asked.
    CWin32WindowOperations(CApplication& app, const StopRequest& stop);

    IProgressSink& View() override { return view; }
    void SetStatus(const std::string& text) override { record.SetStatus(text); }
    void SetInfoTexts(const std::string& title, const std::string& body) override
    {
        record.SetInfoTexts(title, body);
    }
    void SetItemProgress(unsigned percent) override { record.SetItemProgress(percent); }
    void SetOverallProgress(unsigned percent) override { record.SetOverallProgress(percent); }
    void SetTaskbarProgress(TaskbarProgress state, unsigned percent) override
    {
        record.SetTaskbarProgress(state, percent);
    }
    void BeginShowingWorker() override { view.BeginShowingWorker(); }
    void EndShowingWorker() override { view.EndShowingWorker(); }

    void SetTitle(const std::string& text) override;
    void DisableControls() override;
    void EnableControls() override;
    std::string GetEditText(HWND edit) override;
    void SetEditText(HWND edit, const std::string& text) override;
    int ShowMessage(HWND owner, const char* text, const char* caption, UINT type) override;

    HTREEITEM InsertNode(HTREEITEM parent, const std::string& text) override;
    void DeleteAllNodes() override;
    HTREEITEM FirstTopNode() override;
    HTREEITEM FirstChild(HTREEITEM node) override;
    HTREEITEM NextSibling(HTREEITEM node) override;
    HTREEITEM SelectedNode() override;
    std::string NodeText(HTREEITEM node) override;
    CheckMark CheckState(HTREEITEM node) override;
    void SetCheckState(HTREEITEM node, CheckMark state) override;
    void SetNodeBold(HTREEITEM node, bool bold) override;
    bool NodeBold(HTREEITEM node) override;
    void SelectNode(HTREEITEM node) override;
    void CollapseNode(HTREEITEM node) override;
    void ExpandNode(HTREEITEM node) override;
    void HoldTreePainting() override;
    void ResumeTreePainting() override;

private:
    void EnableAll(BOOL enable);

    CApplication& app;
    const StopRequest& stop;
    CProgressRecord record;
    CProgressView view;
    CTreeControl tree;
};
