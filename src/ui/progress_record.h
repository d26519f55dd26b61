#pragma once
#include <mutex>
#include <string>

#include "core/progress_sink.h"

// Everything the progress controls are to show.
struct ProgressValues {
    std::string status;
    std::string infoTitle;
    std::string infoBody;
    unsigned itemBar = 0;
    unsigned overallBar = 0;
    TaskbarProgress taskbar = TaskbarProgress::none;
    unsigned taskbarPercent = 0;
};

// What the progress controls are to show, written from any thread under one
// lock and read by the window, which shows it on its timer while a worker
// runs and once more when the worker ends. A writer never waits for the
// window, and the last value written is the one shown.
class CProgressRecord : public IProgressSink {
public:
    void SetStatus(const std::string& text) override;
    void SetInfoTexts(const std::string& title, const std::string& body) override;
    void SetItemProgress(unsigned percent) override;
    void SetOverallProgress(unsigned percent) override;
    void SetTaskbarProgress(TaskbarProgress state, unsigned percent) override;

    ProgressValues Read() const;

private:
    mutable std::mutex lock;
    ProgressValues values;
};
