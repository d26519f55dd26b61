#pragma once
#include <string>

// What the window's taskbar button shows of a run: nothing, its progress,
// or its progress marked as failed.
enum class TaskbarProgress { none, normal, error };

// What work shows of itself on the window while it goes on: the status
// line, the selected item's info texts, the two bars and the taskbar button.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;

    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetInfoTexts(const std::string& title, const std::string& body) = 0;
    virtual void SetItemProgress(unsigned percent) = 0;
    virtual void SetOverallProgress(unsigned percent) = 0;
    // The taskbar button, where a player looks while another window is in
    // front; a system without one goes on without it.
    virtual void SetTaskbarProgress(TaskbarProgress state, unsigned percent) = 0;
};
