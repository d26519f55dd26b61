#include "ui/controls.h"

#include <windows.h>
#include <commctrl.h>

#include "core/application.h"
#include "core/window_operations.h"
#include "resource.h"
#include "settings/settings.h"
#include "ui/win32_window_operations.h"

namespace {

// The children of one application object's main window.
struct CChildMaker {
    const CApplication& app;

    HWND Child(const char* windowClass, const char* text, DWORD style, int x, int y, int width, int height,
               int id, DWORD extendedStyle = 0) const
    {
        return CreateWindowExA(extendedStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                               height, app.mainWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               app.instance, nullptr);
    }
    HWND Button(const char* text, DWORD style, int x, int y, int width, int height, int id) const
    {
        return Child("button", text, BS_PUSHBUTTON | style, x, y, width, height, id);
    }
    HWND IconButton(int x, int y, int width, int height, int id) const
    {
        return Button("", BS_ICON, x, y, width, height, id);
    }
};

CGdiObject<HFONT> CreateControlFont(int height, const char* face)
{
    return CGdiObject<HFONT>(CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, EASTEUROPE_CHARSET,
                                         OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                                         DEFAULT_PITCH | FF_DONTCARE, face));
}

// The control only borrows the font: the application object keeps it.
void SetFont(HWND control, const CGdiObject<HFONT>& font)
{
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
}

void SetButtonIcon(HWND button, int iconId)
{
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(iconId));
    SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

void CreateAllControls(CApplication& app)
{
    const CChildMaker make{app};
    INITCOMMONCONTROLSEX classes = {sizeof classes, 255};
    InitCommonControlsEx(&classes);

    app.backgroundBrush.reset(CreateSolidBrush(kWindowColour));

    app.itemTree = make.Child(WC_TREEVIEWA, "Tree View",
                               TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES,
                               354, 2, 275, 300, IDC_ITEM_TREE, WS_EX_CLIENTEDGE);

    app.labelFont = CreateControlFont(12, "Microsoft Sans Serif");
    app.editFont = CreateControlFont(11, "Tahoma");

    app.overallProgressBar = make.Child(PROGRESS_CLASSA, nullptr, 0, 2, 260, 350, 20, IDC_OVERALL_PROGRESS);
    app.itemProgressBar = make.Child(PROGRESS_CLASSA, nullptr, 0, 2, 230, 350, 20, IDC_ITEM_PROGRESS);

    app.infoTitleLabel = make.Child("static", "", SS_LEFT, 2, 290, 350, 15, IDC_UNNUMBERED);
    app.infoTextLabel = make.Child("static", "", SS_LEFT, 2, 307, 350, 400, IDC_UNNUMBERED);

    SendMessageA(app.overallProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageA(app.itemProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));

    app.pak0Button = make.Button("1.Point to pak0.pk3 file on your disk drive or CD       ", 0,
                                  2, 85, 350, 23, IDC_PAK0_BUTTON);
    app.folderButton = make.Button(
        "2.Select new installation folder                                  ", 0, 2, 133, 350, 23,
        IDC_SHARED_BUTTON);
    app.installButton = make.Button("3. Install", 0, 2, 179, 80, 23, IDC_INSTALL);
    app.punkBusterButton = make.Button("4. Update Punk Buster", 0, 84, 179, 184, 23, IDC_SHARED_BUTTON);
    app.readmeButton = make.Button("5. Readme", BS_ICON, 270, 179, 80, 23, IDC_SHARED_BUTTON);
    app.selectAllButton = make.Button("Select all", 0, 354, 305, 90, 23, IDC_SHARED_BUTTON);
    app.selectNoneButton = make.Button("Select none", 0, 449, 305, 90, 23, IDC_SHARED_BUTTON);
    app.aboutButton = make.Button("About", 0, 544, 305, 80, 23, IDC_ABOUT);
    app.cpmaButton = make.IconButton(354, 360, 33, 33, IDC_SHARED_BUTTON);
    app.defragButton = make.IconButton(392, 360, 32, 32, IDC_SHARED_BUTTON);
    app.superHudButton = make.IconButton(506, 360, 32, 32, IDC_SHARED_BUTTON);
    app.gameScannerButton = make.IconButton(544, 360, 32, 32, IDC_SHARED_BUTTON);

    app.pak0Edit =
        make.Child("edit", nullptr, ES_AUTOHSCROLL, 2, 110, 350, 18, IDC_PAK0_EDIT, WS_EX_CLIENTEDGE);
    app.folderEdit =
        make.Child("edit", nullptr, ES_AUTOHSCROLL, 2, 156, 350, 18, IDC_FOLDER_EDIT, WS_EX_CLIENTEDGE);

    app.statusLabel = make.Child("static", "", SS_LEFT, 2, 206, 300, 18, IDC_STATUS_OR_BANNER);
    app.bannerImage = make.Child("static", "", SS_BITMAP, 2, 2, 350, 75, IDC_STATUS_OR_BANNER);
    // The picture control shows the bitmap but never deletes it.
    app.banner.reset(LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_BANNER)));
    SendMessageA(app.bannerImage, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(app.banner.get()));

    app.shortcutsButton =
        make.Button("6. Create shortcuts on your desktop", 0, 354, 333, 270, 23, IDC_UNNUMBERED);

    SendMessageA(app.pak0Edit, EM_LIMITTEXT, 260, 0);
    SendMessageA(app.folderEdit, EM_LIMITTEXT, 260, 0);

    SetFont(app.statusLabel, app.labelFont);
    SetFont(app.infoTitleLabel, app.labelFont);
    SetFont(app.infoTextLabel, app.labelFont);
    SetFont(app.pak0Edit, app.editFont);
    SetFont(app.folderEdit, app.editFont);

    SetButtonIcon(app.cpmaButton, IDI_CPMA);
    SetButtonIcon(app.defragButton, IDI_DEFRAG);
    SetButtonIcon(app.superHudButton, IDI_SUPERHUD);
    SetButtonIcon(app.gameScannerButton, IDI_GAMESCANNER);


    app.settings->Load();
    app.ui->SetEditText(app.pak0Edit, app.settings->pak0Path);
    app.ui->SetEditText(app.folderEdit, app.settings->installFolder);
}
