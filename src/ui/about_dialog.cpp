#include "ui/about_dialog.h"

#include "core/version.h"
#include "resource.h"

namespace {

const int kCreditNames[] = {IDC_ABOUT_AUTHOR, IDC_ABOUT_HELPERS, IDC_ABOUT_IDEA, IDC_ABOUT_GFX};
const int kMarkers[] = {IDC_ABOUT_AUTHOR_MARKER, IDC_ABOUT_HELPERS_MARKER, IDC_ABOUT_IDEA_MARKER,
                        IDC_ABOUT_GFX_MARKER};

struct LinkPlace {
    RECT rectangle;  // client pixels of the dialog, not dialog units
    const char* target;
};

const LinkPlace kLinkPlaces[4] = {
    {{125, 63, 250, 90}, "http://tavrin.test/"},
    {{200, 148, 320, 165}, "team@tavrin.test"},
    {{172, 84, 290, 110}, "idea@tavrin.test"},
    {{172, 108, 290, 126}, "gfx@tavrin.test"},
};

}  // namespace

void CAboutDialog::Show(HINSTANCE programInstance, HWND owner)
{
    instance = programInstance;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, Procedure, reinterpret_cast<LPARAM>(this));
}

void CAboutDialog::OnInitDialog(HWND dialog)
{
    creditFont.reset(CreateFontA(13, 7, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 "ms sans serif"));
    SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, ("v " + VersionText()).c_str());

    // The controls only borrow the font and the picture.
    for (int name : kCreditNames)
        SendDlgItemMessageA(dialog, name, WM_SETFONT, reinterpret_cast<WPARAM>(creditFont.get()), TRUE);

    marker.reset(LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_MARKER)));
    for (int picture : kMarkers)
        SendDlgItemMessageA(dialog, picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(marker.get()));

    for (int i = 0; i < 4; ++i) {
        const RECT& place = kLinkPlaces[i].rectangle;
        links[i].Create(place.left, place.top, place.right, place.bottom, kLinkPlaces[i].target, dialog);
    }
}

INT_PTR CALLBACK CAboutDialog::Procedure(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        reinterpret_cast<CAboutDialog*>(lParam)->OnInitDialog(dialog);
        return TRUE;  // the system focuses the default button
    case WM_COMMAND:  // Ok, Enter, Escape and the close box alike
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void ShowAboutDialog(HINSTANCE instance, HWND owner)
{
    CAboutDialog dialog;
    dialog.Show(instance, owner);
}
