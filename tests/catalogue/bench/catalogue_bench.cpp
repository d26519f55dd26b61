// Times the start-up's tree building: a worker reads a catalogue of 2000
// items in 100 groups (the index and the items scan), then the window
// thread puts the tree into a real tree view, checks the marked items and
// unlocks the controls. Prints the times in milliseconds.
#include <cstdio>
#include <string>
#include <windows.h>
#include <commctrl.h>

#include "catalogue/catalogue.h"
#include "catalogue/items_scan.h"
#include "core/application.h"
#include "core/window_operations.h"
#include "ui/item_tree.h"
#include "ui/win32_window_operations.h"

namespace {

// 100 groups of 20 give 2000 items; items 0 and 10 of each group carry "+", so 200 are marked.
constexpr int kGroups = 100;
constexpr int kItemsPerGroup = 20;

// Builds the text in memory: a header, one section per item with its description, a "-baseq3"
// line, a number and a loopback address, then the <items> block, in which a "#Group" line opens
// each group and "!" closes it.
std::string GenerateCatalogue()
{
    std::string sections, items;
    for (int group = 0; group < kGroups; ++group) {
        items += "#Group " + std::to_string(group) + ";\n";
        for (int item = 0; item < kItemsPerGroup; ++item) {
            std::string name = "Item " + std::to_string(group) + "." + std::to_string(item);
            sections += "[" + name + "]\n{The description of " + name + ".}\n-baseq3\n1000\n" +
                        "http://127.0.0.1:47001/files/" + name + ".zip\n\n";
            items += "[" + name + "]" + (item % 10 == 0 ? "+" : "") + "\n";
        }
        items += "!\n";
    }
    return "v2.0.4\nhttp://127.0.0.1:47001/Tavrin.exe\n1000\n<message>\nBench.\n</message>\n" +
           sections + "<items>\n" + items;
}

// Converts counter ticks to milliseconds; e.g. 50,000 ticks at a frequency of 10,000,000 gives 5
// ms.
double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// FILETIME counts 100-nanosecond units, so dividing by 10,000 gives milliseconds; the figure
// includes the process's own loading, not only the measured steps.
double MillisecondsSinceProcessStart()
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER from = {{created.dwLowDateTime, created.dwHighDateTime}};
    ULARGE_INTEGER to = {{now.dwLowDateTime, now.dwHighDateTime}};
    return static_cast<double>(to.QuadPart - from.QuadPart) / 10000.0;
}

// Walks siblings and, recursively, their children through the window operations, so it counts what
// the tree view holds, not the ItemsTree.
int CountNodes(CWindowOperations& ui, HTREEITEM first)
{
    int count = 0;
    for (HTREEITEM node = first; node; node = ui.NextSibling(node))
        count += 1 + CountNodes(ui, ui.FirstChild(node));
    return count;
}

// Filled by the worker thread; the main thread reads it only after it has waited for that thread
// to end.
struct Reading {
    CCatalogue catalogue;
    ItemsTree tree;
    bool ok = false;
    double milliseconds = 0;
};

DWORD WINAPI ReadCatalogue(void* parameter)
{
    Reading& reading = *static_cast<Reading*>(parameter);
    // The text is generated before the timer starts, so only the parse and the scan are timed.
    std::string text = GenerateCatalogue();
    LARGE_INTEGER start, read;
    QueryPerformanceCounter(&start);
    reading.catalogue = CCatalogue(std::move(text));
    reading.ok = ScanItems(reading.catalogue, reading.tree);
    QueryPerformanceCounter(&read);
    reading.milliseconds = Milliseconds(start, read);
    return 0;
}

}  // namespace

int main()
{
    CApplication app;
    CWin32WindowOperations realWindow(app, app.stopRequested);
    app.ui = &realWindow;
    app.mainThreadId = GetCurrentThreadId();
    app.instance = GetModuleHandleA(nullptr);
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    app.mainWindow = CreateWindowExA(0, "STATIC", "Tavrin bench", WS_OVERLAPPEDWINDOW, 15, 15,
                                     632, 438, nullptr, nullptr, app.instance, nullptr);
    app.itemTree = CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_TREEVIEWA, "Tree View",
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_CHECKBOXES,
        354, 2, 275, 300, app.mainWindow, nullptr, app.instance, nullptr);
    ShowWindow(app.mainWindow, SW_SHOW);
    // Locks the controls as the start-up does, so that EnableControls is part of the timed unlock.
    app.ui->DisableControls();

    Reading reading;
    // The wait follows at once: the thread only moves the reading off the window thread, and
    // nothing overlaps.
    HANDLE worker = CreateThread(nullptr, 0, ReadCatalogue, &reading, 0, nullptr);
    WaitForSingleObject(worker, INFINITE);
    CloseHandle(worker);

    LARGE_INTEGER start, ready;
    QueryPerformanceCounter(&start);
    ShowItemsTree(*app.ui, reading.tree);
    app.ui->EnableControls();
    QueryPerformanceCounter(&ready);
    // Taken after the tree is ready and the controls are unlocked.
    double sinceStart = MillisecondsSinceProcessStart();

    std::printf("read: %s, nodes in the tree: %i, marked: %u\n", reading.ok ? "yes" : "no",
                CountNodes(*app.ui, app.ui->FirstTopNode()), static_cast<unsigned>(reading.tree.marked.size()));
    std::printf("reading the catalogue (index and items scan): %.1f ms\n", reading.milliseconds);
    std::printf("showing the tree, marked nodes checked, and unlocking: %.1f ms\n", Milliseconds(start, ready));
    std::printf("process start to tree ready: %.1f ms\n", sinceStart);
    std::fflush(stdout);
    return 0;
}
