/*
 * Finds the item-tree node a context menu is for and where it opens, then runs a one-entry popup
 * menu for it. MenuNode hit-tests a mouse point, or takes the keyboard's selected node and
 * rewrites `screen`; each menu is built and destroyed within one call.
 */
#include "ui/item_menu.h"

#include "resource.h"
#include "ui/item_tree.h"

HTREEITEM MenuNode(HWND tree, bool fromKeyboard, POINT& screen)
{
    if (!fromKeyboard) {
        TVHITTESTINFO hit = HitTestTree(tree, screen);
        return hit.flags & TVHT_ONITEM ? hit.hItem : nullptr;
    }
    HTREEITEM node = TreeView_GetSelection(tree);
    if (!node)
        return nullptr;
    RECT text = {};
    if (TreeView_GetItemRect(tree, node, &text, TRUE)) {
        screen = {text.left, text.bottom};
    } else {
        // Scrolled out of view: the menu opens at the tree's corner.
        screen = {0, 0};
    }
    ClientToScreen(tree, &screen);
    return node;
}

UINT ChooseFromItemMenu(HWND owner, POINT screen, bool installed)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    AppendMenuA(menu, MF_STRING | (installed ? MF_ENABLED : MF_GRAYED), IDM_REMOVE_ITEM, "Remove");
    // TPM_RETURNCMD makes the call return the chosen id instead of posting WM_COMMAND; a dismissed
    // menu gives 0.
    UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screen.x,
                                                   screen.y, 0, owner, nullptr));
    DestroyMenu(menu);
    return chosen;
}
