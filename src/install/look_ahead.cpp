/*
 * Fetches planned files ahead of the run on worker threads, each into its own staging file.
 * Workers start indices strictly in order from nextToStart, held back by a window of files, of
 * declared bytes and of connections per host, measured from the run's current turn. At each file's
 * turn the run calls Pass or FetchAtTurn, which take the fetch out of the list, move the turn and
 * wake the workers. A CFileFetch keeps its progress events until the run attaches its report, then
 * replays them and passes later ones straight through.
 */
#include "install/look_ahead.h"

#include <system_error>

#include "core/file_system.h"
#include "install/staging_folder.h"

namespace {

// A file more than eight past the turn is not started: with turn 3, index 11 may start and 12 may
// not.
constexpr size_t kFilesAhead = 8;
// Declared bytes of started, untaken fetches ahead of the candidate.
constexpr uint64_t kBytesAhead = 256ull << 20;
// Unfinished fetches from the candidate's host between the turn and it.
constexpr int kPerHost = 6;

// The host of a record's first URL, as the connections to it count.
std::string HostOf(const std::string& urlLine)
{
    std::string url = urlLine.substr(0, urlLine.find(' '));
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    return url.substr(start, url.find('/', start) - start);
}

}  // namespace

void CFileFetch::Deliver(const Event& event, const DownloadReport& report)
{
    if (event.kind == Event::line)
        report.Line(event.text);
    else if (event.kind == Event::startingAnew && report.startingAnew)
        report.startingAnew();
    else if (event.kind == Event::received && report.received)
        report.received(event.bytes);
}

void CFileFetch::Tell(Event event)
{
    std::lock_guard<std::mutex> hold(lock);
    // Under the lock, so an event from the fetch thread never falls between the replay in Attach
    // and the switch to direct delivery.
    if (attached) {
        Deliver(event, *attached);
        return;
    }
    // Until the run comes to the file only the sum of the blocks counts.
    if (event.kind == Event::received && !kept.empty() && kept.back().kind == Event::received)
        kept.back().bytes += event.bytes;
    else
        kept.push_back(std::move(event));
}

void CFileFetch::Attach(const DownloadReport& report)
{
    std::lock_guard<std::mutex> hold(lock);
    for (const Event& event : kept)
        Deliver(event, report);
    kept.clear();
    // Only a pointer is kept: the report must stay alive while the fetch may still report.
    attached = &report;
}

void CFileFetch::Fetch(CNetwork& network, const PlannedFile& file, const std::string& stagedPath,
                       const StopRequest& stop, const Validators* ifChanged)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        // Read by Serves to tell a conditional request from a whole one.
        conditional = ifChanged && !ifChanged->Empty();
    }
    DownloadReport report;
    report.line = [this](const std::string& text) { Tell({Event::line, text, 0}); };
    report.startingAnew = [this] { Tell({Event::startingAnew, "", 0}); };
    report.received = [this](uint32_t bytes) { Tell({Event::received, "", bytes}); };
    ExpectedFile expected{static_cast<uint32_t>(file.declaredSize), file.sha256};
    // Blocks the calling thread, a worker or the run itself, until the transfer ends.
    FetchResult fetched =
        FetchFile(network, file.urlLine, expected, stagedPath, side, report, stop, &cancel, ifChanged);
    std::lock_guard<std::mutex> hold(lock);
    result = fetched;
    done = true;
    // The result is stored under the lock before waiters in Wait are woken.
    ended.notify_all();
}

FetchResult CFileFetch::Wait()
{
    std::unique_lock<std::mutex> hold(lock);
    ended.wait(hold, [this] { return done; });
    return result;
}

bool CFileFetch::Done()
{
    std::lock_guard<std::mutex> hold(lock);
    return done;
}

bool CFileFetch::Serves(bool askingIfChanged)
{
    std::lock_guard<std::mutex> hold(lock);
    // Under way: it brings the whole file unless it asked whether it changed.
    if (!done)
        return !conditional || askingIfChanged;
    // A finished fetch serves if it brought the file, or found it unchanged when the caller also
    // asks whether it changed.
    return result.whole || (result.notModified && askingIfChanged);
}

CLookAhead::CLookAhead(CNetwork& network, const std::vector<PlannedFile>& files, const CStagingFolder& staging,
                       int transfers, const StopRequest& stop, std::vector<KnownFile> known)
    : network(network), files(files), known(std::move(known)), staging(staging), stop(stop), fetches(files.size()),
      taken(files.size(), false)
{
    // Fewer threads than asked for only fetch less ahead.
    try {
        // With transfers 0 or less no worker starts, and every file is fetched at its turn by
        // FetchAtTurn.
        for (int i = 0; i < transfers; ++i)
            workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
    }
}

CLookAhead::~CLookAhead()
{
    // Ending first wakes waiting workers and cancels transfers in flight, so the joins return.
    EndAll();
    for (std::thread& worker : workers)
        worker.join();
    fetches.clear();  // their side files go with them
}

void CLookAhead::EndAll()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        ending = true;
        // Taken fetches were moved out and are null here, so only fetches the run has not claimed
        // are cancelled.
        for (const std::shared_ptr<CFileFetch>& fetch : fetches)
            if (fetch)
                fetch->Cancel();
    }
    changed.notify_all();
}

bool CLookAhead::MayStart(size_t index) const
{
    if (index > turn + kFilesAhead)
        return false;
    const PlannedFile& file = files[index];
    std::string host = HostOf(file.urlLine);
    uint64_t bytesAhead = 0;
    int sameHost = 0;
    for (size_t i = turn; i < index; ++i) {
        // Never started or already taken: neither counts toward the window.
        if (!fetches[i] || taken[i])
            continue;
        bytesAhead += static_cast<uint32_t>(files[i].declaredSize);
        if (!fetches[i]->Done() && HostOf(files[i].urlLine) == host)
            ++sameHost;
    }
    // One file may always be under way, however large.
    uint32_t size = static_cast<uint32_t>(file.declaredSize);
    // With 200 MiB ahead a 100 MiB file waits; with nothing ahead even a 300 MiB file starts.
    if (bytesAhead > 0 && bytesAhead + size > kBytesAhead)
        return false;
    return sameHost < kPerHost;
}

void CLookAhead::Work()
{
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        // Woken by a fetch that ends, a file's turn, or the end, which the run
        // also brings about when it stops: a waiting thread costs nothing.
        changed.wait(hold, [this] {
            // Only nextToStart is tested, so one file held back also holds back every later one.
            return ending || stop || (nextToStart < files.size() && MayStart(nextToStart));
        });
        if (ending || stop) {
            hold.unlock();
            // Called unlocked because EndAll takes the lock; it also wakes and ends the other
            // workers.
            EndAll();
            return;
        }
        // Claimed under the lock, so no two workers take the same index.
        size_t index = nextToStart++;
        const PlannedFile& file = files[index];
        // Refused, there already, or installed with nobody to ask: its turn
        // decides, and nothing is fetched.
        const Validators* ifChanged = nullptr;
        // Files past the end of the known list count as not installed.
        if (index < known.size() && known[index].installed) {
            if (known[index].validators.Empty())
                continue;
            ifChanged = &known[index].validators;
        }
        std::optional<uint64_t> onDisk = file.target.empty() ? std::nullopt : FileSizeOf(file.target);
        if (file.target.empty() || (onDisk && *onDisk == static_cast<uint32_t>(file.declaredSize)))
            continue;
        auto fetch = std::make_shared<CFileFetch>();
        // Stored before unlocking, so Take and EndAll can reach the fetch while it runs.
        fetches[index] = fetch;
        hold.unlock();
        fetch->Fetch(network, file, staging.FileFor(index), stop, ifChanged);
        hold.lock();
        // A finished fetch frees a host slot; its bytes stay counted until its turn takes it.
        changed.notify_all();
    }
}

std::shared_ptr<CFileFetch> CLookAhead::Take(size_t index)
{
    std::lock_guard<std::mutex> hold(lock);
    turn = index;
    if (index >= nextToStart)
        nextToStart = index + 1;  // the run fetches this one itself
    taken[index] = true;
    changed.notify_all();
    // Moving out leaves a null entry, which EndAll and MayStart then skip.
    return std::move(fetches[index]);
}

void CLookAhead::Pass(size_t index)
{
    // Null when nothing was started ahead for this index.
    if (std::shared_ptr<CFileFetch> fetch = Take(index))
        fetch->Cancel();
}

std::shared_ptr<CFileFetch> CLookAhead::FetchAtTurn(size_t index, const DownloadReport& report,
                                                    const std::string& besides, const Validators* ifChanged)
{
    std::shared_ptr<CFileFetch> fetch = Take(index);
    bool asking = ifChanged && !ifChanged->Empty();
    // Dropped when it cannot serve this request, or when the file must be fetched beside its
    // target instead.
    if (fetch && (!fetch->Serves(asking) || !besides.empty())) {
        fetch->Cancel();
        fetch.reset();
    }
    if (fetch) {
        fetch->Attach(report);
        return fetch;
    }
    fetch = std::make_shared<CFileFetch>();
    fetch->Attach(report);
    // Fetched on the run's thread, so this returns only once the transfer has ended.
    fetch->Fetch(network, files[index], besides.empty() ? staging.FileFor(index) : besides, stop, ifChanged);
    return fetch;
}
