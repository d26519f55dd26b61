#pragma once
#include <string>
#include <windows.h>
#include <shellapi.h>

#include "core/scoped_win.h"

// "STATIC_HYPER": a child window that shows its target underlined in blue,
// shows a hand cursor, and asks the shell to open the target on a click.

// The window class, registered while this object lives, with the hand as
// its cursor. The program's entry makes the one it runs with, before any
// link is created.
class CHyperlinkClass {
public:
    CHyperlinkClass();
    ~CHyperlinkClass();
    CHyperlinkClass(const CHyperlinkClass&) = delete;
    CHyperlinkClass& operator=(const CHyperlinkClass&) = delete;

    // False when the class could not be registered.
    bool registered = false;
    // Null when the system has none.
    HCURSOR handCursor = nullptr;

private:
    // Only when the help program had to be loaded for its cursor; it goes
    // after the class that uses the cursor.
    CLibraryModule helpModule;
};

class CHyperlink {
public:
    CHyperlink() = default;
    virtual ~CHyperlink();
    CHyperlink(const CHyperlink&) = delete;
    CHyperlink& operator=(const CHyperlink&) = delete;

    // The rectangle is in the parent's client pixels; a null text keeps url.
    bool Create(int left, int top, int right, int bottom, const char* text, HWND parent);

    std::string url;
    // Cleared when the window goes, so a stale handle is never destroyed.
    HWND window = nullptr;
    // How a click reaches the system; tests put their own here.
    HINSTANCE(WINAPI* openTarget)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) = ShellExecuteA;
    BOOL(WINAPI* beep)(UINT) = MessageBeep;
    // Made with the window and gone with it.
    CGdiObject<HFONT> font;
};
