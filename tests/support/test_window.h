#pragma once
#include <string>
#include <windows.h>

// A top-level window of the test's own, of the main window's size, whose
// procedure is DefWindowProc; destroyed with the object.
class CTestWindow {
public:
    CTestWindow();
    ~CTestWindow();
    CTestWindow(const CTestWindow&) = delete;
    CTestWindow& operator=(const CTestWindow&) = delete;
    HWND Handle() const { return handle; }

private:
    HWND handle;
};

// The text of a window or control, up to 511 bytes.
std::string TextOf(HWND window);
