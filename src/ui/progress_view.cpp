#include "ui/progress_view.h"

#include <commctrl.h>
#include <shobjidl.h>

#include "core/application.h"
#include "core/com_initialization.h"

namespace {

// The timer on the main window; its id is the view.
constexpr UINT kShowIntervalMs = 16;
// A bar's every move is a repaint of its own, several times dearer than
// the status line's (under Wine half a millisecond): on the timer the bars
// and the taskbar follow at most this often, and exactly at the end.
constexpr DWORD kBarIntervalMs = 50;

void CALLBACK ShowOnTimer(HWND, UINT, UINT_PTR view, DWORD)
{
    reinterpret_cast<CProgressView*>(view)->Show(true);
}

}  // namespace

CProgressView::CProgressView(CApplication& app, CProgressRecord& record) : app(app), record(record) {}

CProgressView::~CProgressView()
{
    if (showing > 0 && app.mainWindow)
        KillTimer(app.mainWindow, reinterpret_cast<UINT_PTR>(this));
}

void CProgressView::SetStatus(const std::string& text)
{
    record.SetStatus(text);
    Show();
}

void CProgressView::SetInfoTexts(const std::string& title, const std::string& body)
{
    record.SetInfoTexts(title, body);
    Show();
}

void CProgressView::SetItemProgress(unsigned percent)
{
    record.SetItemProgress(percent);
    Show();
}

void CProgressView::SetOverallProgress(unsigned percent)
{
    record.SetOverallProgress(percent);
    Show();
}

void CProgressView::SetTaskbarProgress(TaskbarProgress state, unsigned percent)
{
    record.SetTaskbarProgress(state, percent);
    Show();
}

void CProgressView::BeginShowingWorker()
{
    if (showing++ == 0)
        SetTimer(app.mainWindow, reinterpret_cast<UINT_PTR>(this), kShowIntervalMs, ShowOnTimer);
}

void CProgressView::EndShowingWorker()
{
    if (showing > 0 && --showing == 0)
        KillTimer(app.mainWindow, reinterpret_cast<UINT_PTR>(this));
    Show();
}

void CProgressView::ShowOnTaskbar(TaskbarProgress state, unsigned percent)
{
    if (!taskbarTried) {
        taskbarTried = true;
        InitializeComOnThisThread();
        ITaskbarList3* list = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                       reinterpret_cast<void**>(&list)))) {
            CComPtr<ITaskbarList3> made(list);
            if (SUCCEEDED(made->HrInit()))
                taskbar = std::move(made);
        }
    }
    if (!taskbar || !app.mainWindow)
        return;
    TBPFLAG flag = state == TaskbarProgress::none ? TBPF_NOPROGRESS
                   : state == TaskbarProgress::error ? TBPF_ERROR
                                                     : TBPF_NORMAL;
    taskbar->SetProgressState(app.mainWindow, flag);
    if (state != TaskbarProgress::none)
        taskbar->SetProgressValue(app.mainWindow, percent, 100);
}

void CProgressView::Show(bool onTick)
{
    ProgressValues wanted = record.Read();
    // Controls made anew show everything once; otherwise only what differs
    // from what they show: a worker repeats the status line with every
    // block it receives.
    bool all = shownFor != app.statusLabel;
    shownFor = app.statusLabel;
    auto text = [all](HWND control, const std::string& wantedText, std::string& shownText) {
        if (all || wantedText != shownText)
            SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wantedText.c_str()));
        shownText = wantedText;
    };
    text(app.statusLabel, wanted.status, shown.status);
    text(app.infoTitleLabel, wanted.infoTitle, shown.infoTitle);
    text(app.infoTextLabel, wanted.infoBody, shown.infoBody);

    DWORD now = GetTickCount();
    if (onTick && !all && now - barsShownAt < kBarIntervalMs)
        return;
    auto bar = [all, this, now](HWND control, unsigned wantedPercent, unsigned& shownPercent) {
        if (all || wantedPercent != shownPercent) {
            SendMessageA(control, PBM_SETPOS, wantedPercent, 0);
            barsShownAt = now;
        }
        shownPercent = wantedPercent;
    };
    bar(app.itemProgressBar, wanted.itemBar, shown.itemBar);
    bar(app.overallProgressBar, wanted.overallBar, shown.overallBar);
    if (all || wanted.taskbar != shown.taskbar || wanted.taskbarPercent != shown.taskbarPercent)
        ShowOnTaskbar(wanted.taskbar, wanted.taskbarPercent);
    shown.taskbar = wanted.taskbar;
    shown.taskbarPercent = wanted.taskbarPercent;
}
