// The About dialog opened for real: a helper thread looks at it while the
// modal loop runs, then closes it the way a user would.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "core/version.h"
#include "resource.h"
#include "support/test_window.h"
#include "ui/about_dialog.h"
#include "ui/hyperlink.h"

namespace {

struct Observed {
    bool found = false;
    std::string version;
    std::vector<int> controlIds;
    std::vector<HWND> linkWindows;  // children of class "STATIC_HYPER", in order
    std::vector<std::string> linkTexts;
    std::vector<RECT> linkPlaces;
    bool linksAreTheObjects = false;
    std::vector<LONG> nameWeights;
    std::vector<HFONT> nameFonts;
    std::vector<HANDLE> markers;
};

Observed Look(HWND dialog, const CAboutDialog* about)
{
    Observed seen;
    seen.found = true;
    seen.version = TextOf(GetDlgItem(dialog, IDC_ABOUT_VERSION));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = "";
        GetClassNameA(child, className, sizeof className);
        if (std::string(className) != "STATIC_HYPER") {
            seen.controlIds.push_back(GetDlgCtrlID(child));
            continue;
        }
        seen.linkWindows.push_back(child);
        seen.linkTexts.push_back(TextOf(child));
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        seen.linkPlaces.push_back(place);
    }
    seen.linksAreTheObjects = about && seen.linkWindows.size() == 4;
    for (int i = 0; i < 4 && seen.linksAreTheObjects; ++i)
        seen.linksAreTheObjects = seen.linkWindows[i] == about->links[i].window;
    for (int name : {IDC_ABOUT_AUTHOR, IDC_ABOUT_HELPERS, IDC_ABOUT_IDEA, IDC_ABOUT_GFX}) {
        auto handle = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, name, WM_GETFONT, 0, 0));
        LOGFONTA font = {};
        GetObjectA(handle, sizeof font, &font);
        seen.nameWeights.push_back(font.lfWeight);
        seen.nameFonts.push_back(handle);
    }
    for (int marker : {IDC_ABOUT_AUTHOR_MARKER, IDC_ABOUT_HELPERS_MARKER, IDC_ABOUT_IDEA_MARKER,
                       IDC_ABOUT_GFX_MARKER})
        seen.markers.push_back(
            reinterpret_cast<HANDLE>(SendDlgItemMessageA(dialog, marker, STM_GETIMAGE, IMAGE_BITMAP, 0)));
    return seen;
}

// Opens the dialog with `open`; another thread finds it once it shows,
// looks at it (and at `about`, the object opened, when it is known) and
// posts `close`. A dialog that is never
// found or does not close is ended from here, so the test fails instead of
// waiting for ever: a fresh Wine prefix can take many seconds over its
// first dialog.
template <typename Open>
Observed OpenLookAndClose(Open open, const CAboutDialog* about, void (*close)(HWND dialog))
{
    Observed seen;
    bool closed = false;
    std::thread user([&] {
        HWND dialog = nullptr;
        for (int tries = 0; tries < 1200 && !(dialog && IsWindowVisible(dialog)); ++tries, Sleep(50))
            dialog = FindWindowA(nullptr, "Tavrin 2");
        if (dialog && IsWindowVisible(dialog)) {
            seen = Look(dialog, about);
            close(dialog);
            for (int tries = 0; tries < 200 && IsWindow(dialog); ++tries)
                Sleep(50);
            closed = !IsWindow(dialog);
        }
        if (!closed && dialog)
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    open();
    user.join();
    EXPECT_TRUE(closed);
    return seen;
}

void PressOk(HWND dialog)
{
    PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

void PressKey(HWND dialog, WPARAM key)
{
    PostMessageA(GetDlgItem(dialog, IDOK), WM_KEYDOWN, key, 0);
    PostMessageA(GetDlgItem(dialog, IDOK), WM_KEYUP, key, 0);
}

void PressEnter(HWND dialog)
{
    PressKey(dialog, VK_RETURN);
}

void PressEscape(HWND dialog)
{
    PressKey(dialog, VK_ESCAPE);
}

void PressCloseBox(HWND dialog)
{
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

TEST(AboutDialogTest, EveryOpeningShowsTheSameFourLinksAndEveryWayOutCloses)
{
    const struct {
        const char* name;
        void (*close)(HWND);
    } closings[] = {{"Ok", PressOk}, {"Enter", PressEnter}, {"Escape", PressEscape},
                    {"close box", PressCloseBox}};
    const std::vector<int> templateOrder = {400, 201, 202, 203, 204, 205, 206, 401,
                                            402, 403, 404, IDOK, 207, 208, 209, 210};
    const RECT places[4] = {{125, 63, 250, 90}, {200, 148, 320, 165}, {172, 84, 290, 110},
                            {172, 108, 290, 126}};
    std::vector<std::string> firstTexts;
    CHyperlinkClass linkClass;

    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        Observed seen;
        {
            CAboutDialog about;
            seen = OpenLookAndClose([&] { about.Show(GetModuleHandleA(nullptr), nullptr); }, &about,
                                    closing.close);

            ASSERT_TRUE(seen.found);
            EXPECT_EQ("v " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                          std::to_string(kVersionRelease),
                      seen.version);
            EXPECT_EQ(templateOrder, seen.controlIds);
            ASSERT_EQ(4u, seen.linkWindows.size());
            EXPECT_TRUE(seen.linksAreTheObjects);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(places[i].left, seen.linkPlaces[i].left) << i;
                EXPECT_EQ(places[i].top, seen.linkPlaces[i].top) << i;
                EXPECT_EQ(places[i].right, seen.linkPlaces[i].right) << i;
                EXPECT_EQ(places[i].bottom, seen.linkPlaces[i].bottom) << i;
                EXPECT_EQ(about.links[i].url, seen.linkTexts[i]) << i;
                EXPECT_FALSE(IsWindow(seen.linkWindows[i])) << "link " << i << " outlived the dialog";
                EXPECT_EQ(nullptr, about.links[i].window) << i;
            }
        }
        if (firstTexts.empty())
            firstTexts = seen.linkTexts;
        EXPECT_EQ(firstTexts, seen.linkTexts);
        EXPECT_EQ(std::vector<LONG>(4, FW_BOLD), seen.nameWeights);
        EXPECT_EQ(std::vector<HFONT>(4, seen.nameFonts[0]), seen.nameFonts);
        EXPECT_NE(nullptr, seen.markers[0]);
        EXPECT_EQ(std::vector<HANDLE>(4, seen.markers[0]), seen.markers);
        // Each opening makes its own, so each must let them go.
        EXPECT_EQ(0u, GetObjectType(seen.nameFonts[0])) << "the names' font outlived the dialog";
        EXPECT_EQ(0u, GetObjectType(seen.markers[0])) << "the marker outlived the dialog";
    }
    EXPECT_EQ(0u, firstTexts.at(0).find("http://"));
    for (int i = 1; i < 4; ++i)
        EXPECT_NE(std::string::npos, firstTexts.at(i).find('@')) << i;
}

// The About button's way in: a dialog of its own for each opening.
TEST(AboutDialogTest, ShowAboutDialogOpensTheDialogWithItsLinks)
{
    CHyperlinkClass linkClass;
    Observed seen = OpenLookAndClose([] { ShowAboutDialog(GetModuleHandleA(nullptr), nullptr); }, nullptr, PressOk);
    ASSERT_TRUE(seen.found);
    ASSERT_EQ(4u, seen.linkWindows.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(IsWindow(seen.linkWindows[i])) << "link " << i << " outlived the dialog";
}

}  // namespace
