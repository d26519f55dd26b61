/*
 * Asks whether to remove an item and then removes it on a worker thread, the controls locked
 * meanwhile. Ask counts the files from the install record; Start launches the worker, which posts
 * kRemoveEnded as its last act; End, on the window thread, marks the item gone and unlocks the
 * controls. The running flag and removedItem hold the one removal from Start to End.
 */
#include "app/remove_command.h"

#include <string>

#include "core/application.h"
#include "core/window_operations.h"
#include "install/remove_item.h"
#include "record/install_record.h"
#include "ui/item_tree.h"

std::string RemoveQuestion(const std::string& item, size_t files)
{
    // For example, item "maps" with 1 file ends "1 file will be deleted."; with 0 or 2 files the
    // plural is used.
    return "Remove \"" + item + "\"?\n\n" + std::to_string(files) +
           (files == 1 ? " file will be deleted." : " files will be deleted.");
}

CRemoveCommand::CRemoveCommand(CApplication& app) : app(app) {}

bool CRemoveCommand::Ask(const std::string& installPath, const std::string& item)
{
    // The count comes from the install record read afresh at each question.
    std::string question = RemoveQuestion(item, FilesToRemove(ReadInstallRecord(installPath), item));
    return app.ui->ShowMessage(app.mainWindow, question.c_str(), "Quake 3 Tavrin 2", MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

void CRemoveCommand::Start(const std::string& installPath, const std::string& item)
{
    // Closing may have begun while the question was open.
    if (running || app.stopRequested)
        return;
    CWindowOperations& window = *app.ui;
    window.DisableControls();
    running = true;
    removedItem = item;
    // The sink and the stop flag are taken by reference: both belong to the application object,
    // which lasts until the process ends.
    IProgressSink& progress = window;
    const StopRequest& stop = app.stopRequested;
    HWND mainWindow = app.mainWindow;
    window.BeginShowingWorker();
    // The thread takes its own copies of the paths: nothing of the window
    // thread's is read while it works.
    bool started = app.workers.Start([installPath, item, &progress, &stop, mainWindow] {
        RemoveItem(installPath, item, progress, stop);
        PostMessageA(mainWindow, kRemoveEnded, 0, 0);
    });
    // A worker that cannot start undoes every step above, so a later click may try again.
    if (!started) {
        running = false;
        window.EndShowingWorker();
        window.EnableControls();
    }
}

void CRemoveCommand::End()
{
    // A stray end message, with no removal running, does nothing.
    if (!running)
        return;
    app.ui->EndShowingWorker();
    ShowItemRemoved(*app.ui, removedItem);
    running = false;
    app.ui->EnableControls();
}
