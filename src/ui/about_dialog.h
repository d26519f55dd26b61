#pragma once
#include <windows.h>

#include "core/scoped_win.h"
#include "ui/hyperlink.h"

// The modal About dialog, made for one opening: its links, the names' font
// and the markers' picture are its own and outlast the dialog's window.
class CAboutDialog {
public:
    // Shows the dialog of the program `instance`, owned by `owner`, until
    // the user closes it. The hyperlink class must be registered.
    void Show(HINSTANCE instance, HWND owner);

    // The web site, then the addresses beside the names credited for ideas
    // and testing, the original idea and the graphics.
    CHyperlink links[4];

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);

    HINSTANCE instance = nullptr;
    CGdiObject<HFONT> creditFont;
    CGdiObject<HBITMAP> marker;
};

// Opens a new About dialog and returns once it is closed.
void ShowAboutDialog(HINSTANCE instance, HWND owner);
