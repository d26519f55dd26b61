/*
 * Makes a plain top-level window for tests and reads the text of any window.
 */
#include "support/test_window.h"

namespace {

const char kClassName[] = "TavrinTestWindow";

}  // namespace

CTestWindow::CTestWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // fails harmlessly once it is registered
    handle = CreateWindowA(kClassName, "Tavrin test", WS_OVERLAPPEDWINDOW, 0, 0, 632, 438, nullptr, nullptr,
                           nullptr, nullptr);
}

CTestWindow::~CTestWindow()
{
    DestroyWindow(handle);
}

std::string TextOf(HWND window)
{
    // The buffer starts empty, so a failed read returns an empty string.
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}
