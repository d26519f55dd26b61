#pragma once
#include <string>
#include <vector>
#include <windows.h>
#include <commctrl.h>

class CCatalogue;
class CWindowOperations;
struct ItemsTree;

// Puts the scanned item tree into the window in one go, its marked nodes
// checked.
void ShowItemsTree(CWindowOperations& window, const ItemsTree& tree);

// Installed items show in bold: every node whose text is in `installed`,
// and no other.
void ShowInstalledItems(CWindowOperations& window, const std::vector<std::string>& installed);
// The nodes of `item` show it is no longer installed.
void ShowItemRemoved(CWindowOperations& window, const std::string& item);

// Check-box behaviour of the item tree. Each leaves the tree as selecting
// every node it reaches, one after the other, would leave it.
void CheckSubtree(CWindowOperations& ui, HTREEITEM node);
void UncheckSubtree(CWindowOperations& ui, HTREEITEM node);
void SelectAll(CWindowOperations& ui);
void SelectNone(CWindowOperations& ui);
// The selected node's name and its description in the catalogue.
void ShowSelectedItemInfo(CWindowOperations& ui, const CCatalogue& catalogue);
// A click on the check box of `node`, before the control toggles it.
void OnCheckBoxClick(CWindowOperations& ui, HTREEITEM node);
// What is at `screen` (screen coordinates) in `tree`.
TVHITTESTINFO HitTestTree(HWND tree, POINT screen);
// NM_CLICK from the tree: a click on a check box carries the new state down.
void OnTreeClick(CWindowOperations& ui, const NMHDR* header);
