/*
 * Each setter overwrites its fields of the shared values under the one mutex, and Read copies the
 * whole struct under it too. A reader therefore never sees a title without its body, or a taskbar
 * state without its percent.
 */
#include "ui/progress_record.h"

void CProgressRecord::SetStatus(const std::string& text)
{
    std::lock_guard<std::mutex> hold(lock);
    values.status = text;
}

void CProgressRecord::SetInfoTexts(const std::string& title, const std::string& body)
{
    std::lock_guard<std::mutex> hold(lock);
    values.infoTitle = title;
    values.infoBody = body;
}

void CProgressRecord::SetItemProgress(unsigned percent)
{
    std::lock_guard<std::mutex> hold(lock);
    values.itemBar = percent;
}

void CProgressRecord::SetOverallProgress(unsigned percent)
{
    std::lock_guard<std::mutex> hold(lock);
    values.overallBar = percent;
}

void CProgressRecord::SetTaskbarProgress(TaskbarProgress state, unsigned percent)
{
    std::lock_guard<std::mutex> hold(lock);
    values.taskbar = state;
    values.taskbarPercent = percent;
}

ProgressValues CProgressRecord::Read() const
{
    std::lock_guard<std::mutex> hold(lock);
    return values;
}
