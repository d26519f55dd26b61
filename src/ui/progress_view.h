#pragma once
#include <windows.h>

#include "core/scoped_win.h"
#include "ui/progress_record.h"

class CApplication;
struct ITaskbarList3;

// The progress controls of `app`'s window (status line, info texts, bars,
// taskbar button), showing what `record` holds. Only the window thread uses
// it. Its own changes go into the record and show at once.
class CProgressView : public IProgressSink {
public:
    CProgressView(CApplication& app, CProgressRecord& record);
    ~CProgressView() override;

    void SetStatus(const std::string& text) override;
    void SetInfoTexts(const std::string& title, const std::string& body) override;
    void SetItemProgress(unsigned percent) override;
    void SetOverallProgress(unsigned percent) override;
    void SetTaskbarProgress(TaskbarProgress state, unsigned percent) override;

    // The record is shown about 60 times a second from the first until
    // every worker that began has ended; the end shows it once more.
    void BeginShowingWorker();
    void EndShowingWorker();
    // The controls take what differs in the record from what they show. On
    // a tick of the timer the bars may wait for a later one.
    void Show(bool onTick = false);

private:
    void ShowOnTaskbar(TaskbarProgress state, unsigned percent);

    CApplication& app;
    CProgressRecord& record;
    // What the controls were last given, which controls they were, and
    // when the bars moved.
    ProgressValues shown;
    HWND shownFor = nullptr;
    DWORD barsShownAt = 0;
    // The shell's taskbar button, made at its first use; null where the
    // system has none.
    CComPtr<ITaskbarList3> taskbar;
    bool taskbarTried = false;
    int showing = 0;
};
