#pragma once
#include <windows.h>
#include <commctrl.h>

// The item tree's context menu.

// The node a menu of the tree is for and where the menu opens (screen
// coordinates): the node at `screen` (a click's point, or where the
// context-menu message says), or with `fromKeyboard` the selected node,
// below the start of its text. Null when there is none.
HTREEITEM MenuNode(HWND tree, bool fromKeyboard, POINT& screen);

// Opens the menu of an item's node at `screen`, owned by `owner`, and
// returns the command chosen (IDM_REMOVE_ITEM), 0 for none. "Remove" is
// offered only for an installed item; otherwise it shows grayed.
UINT ChooseFromItemMenu(HWND owner, POINT screen, bool installed);
