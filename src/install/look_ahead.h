#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/side_file.h"
#include "core/workers.h"
#include "install/install_plan.h"
#include "transfer/file_download.h"

class CNetwork;
class CStagingFolder;

// One file's fetch into its staged side file. What the download reports is
// kept until the run's turn comes to the file, then told to the run as it
// happens.
class CFileFetch {
public:
    // On the thread that fetches: a look-ahead thread, or the run's own.
    // With `ifChanged`, only a file that changed since is fetched.
    void Fetch(CNetwork& network, const PlannedFile& file, const std::string& stagedPath, const StopRequest& stop,
               const Validators* ifChanged = nullptr);
    // On the run's thread at the file's turn: tells `report` what was kept,
    // in order, and everything after as it comes. `report` must last until
    // the fetch is over.
    void Attach(const DownloadReport& report);
    // Waits for the fetch to end; its result (not whole after a stop).
    FetchResult Wait();
    bool Done();
    // An answer the turn can use, or one under way: the whole file, or,
    // when the turn asks whether it changed, "not modified". What went
    // wrong ahead of the turn (a passing outage, a file that could not be
    // written then) may not be so at the turn, where the one-at-a-time run
    // would try.
    bool Serves(bool askingIfChanged);
    // Ends the transfer at its next check; what it fetched is thrown away.
    void Cancel() { cancel = true; }

    CSideFile side;  // the staged file; the run's once the fetch is over

private:
    struct Event {
        enum Kind { line, startingAnew, received } kind;
        std::string text;
        uint32_t bytes;
    };
    void Tell(Event event);
    static void Deliver(const Event& event, const DownloadReport& report);

    std::mutex lock;
    std::condition_variable ended;
    std::vector<Event> kept;
    const DownloadReport* attached = nullptr;
    bool done = false;
    bool conditional = false;
    FetchResult result;
    StopRequest cancel{false};
};

// What the run knew of a file when it began: installed as the install
// record says (not fetched ahead, unless the server can be asked whether
// it changed since its validators).
struct KnownFile {
    bool installed = false;
    Validators validators;
};

// The run's files fetched in its order: up to `transfers` of those after
// the current one side by side while the run works on it, 8 files or 256 MB
// ahead. The run takes each at its turn, in order, and decides then what the
// one-at-a-time run would decide; with no transfers ahead, each file is
// fetched at its turn on the run's thread, by the same fetch.
class CLookAhead {
public:
    // `known` holds one entry a file, or none.
    CLookAhead(CNetwork& network, const std::vector<PlannedFile>& files, const CStagingFolder& staging,
               int transfers, const StopRequest& stop, std::vector<KnownFile> known = {});
    ~CLookAhead();  // ends the fetches and throws away what was not taken
    CLookAhead(const CLookAhead&) = delete;
    CLookAhead& operator=(const CLookAhead&) = delete;

    // The turn of file `index` (each index once, in order): its fetch, told
    // to `report` from now on and over. The one fetched ahead, or, when
    // none was or it cannot serve, one made now; made now beside `besides`
    // instead of staged, when given. With `ifChanged`, the server is asked
    // whether the file changed since.
    std::shared_ptr<CFileFetch> FetchAtTurn(size_t index, const DownloadReport& report,
                                            const std::string& besides = "", const Validators* ifChanged = nullptr);
    // The turn of file `index`, which is not to be fetched: refused, or there
    // already.
    void Pass(size_t index);

private:
    std::shared_ptr<CFileFetch> Take(size_t index);
    void Work();
    bool MayStart(size_t index) const;
    void EndAll();

    CNetwork& network;
    const std::vector<PlannedFile>& files;
    const std::vector<KnownFile> known;
    const CStagingFolder& staging;
    const StopRequest& stop;
    std::vector<std::shared_ptr<CFileFetch>> fetches;
    std::vector<bool> taken;
    std::mutex lock;
    std::condition_variable changed;
    size_t nextToStart = 0;
    size_t turn = 0;
    bool ending = false;
    std::vector<std::thread> workers;
};
