#include "ui/hyperlink.h"

namespace {

const char kClassName[] = "STATIC_HYPER";
// The hand in the help program's resources, for systems without one of their own.
const int kHelpProgramHandCursor = 106;

CHyperlink* LinkOf(HWND window)
{
    return reinterpret_cast<CHyperlink*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// No background of its own: the text lies on whatever the parent painted.
void PaintLink(HDC dc, HWND window, const CHyperlink& link)
{
    RECT area;
    GetClientRect(window, &area);
    HGDIOBJ previousFont = SelectObject(dc, link.font.get());
    SetTextColor(dc, RGB(0, 0, 200));
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, link.url.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // A font still selected into a device context cannot be deleted.
    SelectObject(dc, previousFont);
}

void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (const CHyperlink* link = LinkOf(window))
        PaintLink(dc, window, *link);
    EndPaint(window, &paint);
}

void OnLeftButtonDown(HWND window)
{
    const CHyperlink* link = LinkOf(window);
    if (!link)
        return;
    INT_PTR result = reinterpret_cast<INT_PTR>(
        link->openTarget(nullptr, "open", link->url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        link->beep(MB_OK);
}

// Before anything else reaches the window, so every message finds its link.
void OnNcCreate(HWND window, const CREATESTRUCTA& creation)
{
    auto link = static_cast<CHyperlink*>(creation.lpCreateParams);
    if (!link)
        return;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(link));
    link->window = window;
    link->font.reset(CreateFontA(15, 7, 0, 0, FW_NORMAL, FALSE, TRUE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 "MS Sans serif"));
}

// The dialog that holds the link destroys it long before the object goes;
// forgetting the handle here keeps the object from destroying a stranger
// that has been given the same handle value since.
void OnNcDestroy(HWND window)
{
    if (CHyperlink* link = LinkOf(window)) {
        if (link->window == window) {
            link->window = nullptr;
            link->font.reset();
        }
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
}

LRESULT CALLBACK HyperlinkProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        OnNcCreate(window, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
        break;
    case WM_PAINT:
        OnPaint(window);
        return 1;
    case WM_PRINTCLIENT:
        if (const CHyperlink* link = LinkOf(window))
            PaintLink(reinterpret_cast<HDC>(wParam), window, *link);
        return 0;
    case WM_SETCURSOR:
        if (auto hand = reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR)))
            SetCursor(hand);
        DefWindowProcA(window, message, wParam, lParam);
        return 1;
    case WM_MOUSEMOVE:
        return 1;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(window);
        return 1;
    case WM_NCDESTROY:
        OnNcDestroy(window);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

CHyperlinkClass::CHyperlinkClass()
{
    handCursor = LoadCursorA(nullptr, IDC_HAND);
    if (!handCursor) {
        // Old systems without a hand cursor: the help program carries one.
        char path[MAX_PATH] = "";
        GetWindowsDirectoryA(path, sizeof path);
        std::string helpProgram = std::string(path) + "\\winhlp32.exe";
        helpModule.reset(LoadLibraryA(helpProgram.c_str()));
        if (helpModule)
            handCursor = LoadCursorA(helpModule.get(), MAKEINTRESOURCEA(kHelpProgramHandCursor));
    }

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HyperlinkProcedure;
    windowClass.hCursor = handCursor;
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassA(&windowClass) != 0;
}

CHyperlinkClass::~CHyperlinkClass()
{
    if (registered)
        UnregisterClassA(kClassName, nullptr);
}

CHyperlink::~CHyperlink()
{
    if (window)
        DestroyWindow(window);
}

bool CHyperlink::Create(int left, int top, int right, int bottom, const char* text, HWND parent)
{
    if (text)
        url = text;
    // One window per link: its font and its handle are the link's.
    if (window)
        DestroyWindow(window);
    window = CreateWindowExA(0, kClassName, url.c_str(), WS_VISIBLE | WS_CHILD, left, top,
                             right - left, bottom - top, parent, nullptr, nullptr, this);
    return window != nullptr;
}
