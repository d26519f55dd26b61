#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>

#include "core/progress_sink.h"
#include "core/tree_node.h"

// How much of a node's text the tree gives back: the names the window
// knows items by.
constexpr size_t kNodeTextBytes = 49;

// A node of the tree as a walk reads it: its depth (0 for a top node), its
// text cut to 49 bytes as NodeText gives it, and its check state.
struct TreeNodeState {
    int depth;
    std::string text;
    CheckMark checkState;
};

// The only way the logic reaches the window. The Win32 realization sends
// messages to the real controls; tests use an in-memory one.
// Tree nodes are tree-view item handles; null stands for the root.
//
// Its progress methods (IProgressSink) are a worker's, callable from any
// thread: the real window keeps what they say in one record and shows it on
// its timer from BeginShowingWorker to EndShowingWorker, and at the end.
// Code on the window thread shows such a change at once through View().
class CWindowOperations : public IProgressSink {
public:
    virtual IProgressSink& View() = 0;

    virtual void SetTitle(const std::string& text) = 0;
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    // Edit boxes are named by their handles (pak0Edit, folderEdit).
    virtual std::string GetEditText(HWND edit) = 0;
    virtual void SetEditText(HWND edit, const std::string& text) = 0;

    // On the window thread, by whoever starts a worker that reports here
    // and ends it: the window follows what the worker shows from the first
    // call to the matching second, and shows its last state at the second.
    virtual void BeginShowingWorker() {}
    virtual void EndShowingWorker() {}

    virtual HTREEITEM InsertNode(HTREEITEM parent, const std::string& text) = 0;
    // Inserts the nodes in order, as InsertNode one by one, and returns their
    // handles.
    std::vector<HTREEITEM> InsertNodes(const std::vector<NewTreeNode>& nodes)
    {
        std::vector<HTREEITEM> handles;
        for (const NewTreeNode& node : nodes) {
            bool known = node.parent >= 0 && static_cast<size_t>(node.parent) < handles.size();
            handles.push_back(InsertNode(known ? handles[node.parent] : nullptr, node.text));
        }
        return handles;
    }
    // Calls `visit` with every node and its depth (0 for a top node), a node
    // before its children and they before its next sibling, as FirstTopNode,
    // FirstChild and NextSibling give them; on the window thread. Its own
    // stack: a deep tree cannot exhaust the window thread's.
    template <typename Visit>
    void ForEachNode(Visit visit)
    {
        std::vector<HTREEITEM> parents;
        for (HTREEITEM node = FirstTopNode(); node;) {
            visit(node, static_cast<int>(parents.size()));
            if (HTREEITEM child = FirstChild(node)) {
                parents.push_back(node);
                node = child;
                continue;
            }
            node = NextSibling(node);
            while (!node && !parents.empty()) {
                node = NextSibling(parents.back());
                parents.pop_back();
            }
        }
    }
    // Every node as ForEachNode meets it, read with NodeText and CheckState.
    std::vector<TreeNodeState> ReadAllNodes()
    {
        std::vector<TreeNodeState> states;
        ForEachNode([&](HTREEITEM node, int depth) { states.push_back({depth, NodeText(node), CheckState(node)}); });
        return states;
    }

    virtual void DeleteAllNodes() = 0;
    virtual HTREEITEM FirstTopNode() = 0;
    virtual HTREEITEM FirstChild(HTREEITEM node) = 0;
    virtual HTREEITEM NextSibling(HTREEITEM node) = 0;
    virtual HTREEITEM SelectedNode() = 0;
    virtual std::string NodeText(HTREEITEM node) = 0;  // cut to kNodeTextBytes
    virtual CheckMark CheckState(HTREEITEM node) = 0;
    virtual void SetCheckState(HTREEITEM node, CheckMark state) = 0;
    // An installed item's node shows in bold.
    virtual void SetNodeBold(HTREEITEM node, bool bold) = 0;
    virtual bool NodeBold(HTREEITEM node) = 0;
    virtual void SelectNode(HTREEITEM node) = 0;
    virtual void CollapseNode(HTREEITEM node) = 0;
    virtual void ExpandNode(HTREEITEM node) = 0;
    // The tree shows none of the changes between the two; the second shows
    // them all at once.
    virtual void HoldTreePainting() = 0;
    virtual void ResumeTreePainting() = 0;

    // Questions and notices for the user; returns the button pressed (IDOK, IDRETRY, ...).
    virtual int ShowMessage(HWND owner, const char* text, const char* caption, UINT type) = 0;
};
