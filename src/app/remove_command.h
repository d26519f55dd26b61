#pragma once
#include <cstddef>
#include <string>
#include <windows.h>

class CApplication;

// Posted to the main window by a remove thread as its last act.
constexpr UINT kRemoveEnded = WM_APP + 0x12;

// The question asked before `item` is removed, `files` files going with it.
std::string RemoveQuestion(const std::string& item, size_t files);

// The item menu's Remove, one at a time: the item being removed belongs to
// this command from the answer to the window thread's taking of its end.
class CRemoveCommand {
public:
    explicit CRemoveCommand(CApplication& app);

    // Asks whether to remove `item` from `installPath`, naming how many
    // files would go; true for Yes.
    bool Ask(const std::string& installPath, const std::string& item);
    // Locks the controls and starts removing `item` from `installPath`,
    // unless a removal is running already.
    void Start(const std::string& installPath, const std::string& item);
    // The remove thread has done its last work: the item's nodes show it is
    // gone and the controls are unlocked.
    void End();
    bool Running() const { return running; }

private:
    CApplication& app;
    bool running = false;
    std::string removedItem;
};
