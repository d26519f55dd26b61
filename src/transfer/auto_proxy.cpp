#include "transfer/auto_proxy.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string.h>
#include <windows.h>
#include <winhttp.h>

#include "core/scoped_win.h"
#include "core/text.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting transfer looks at the stop request.
constexpr std::chrono::milliseconds kStopCheck{100};

class CWinHttpLookup : public CProxyLookup {
public:
    CWinHttpLookup(CWinHttpHandle session, const std::string& configUrl)
        : session(std::move(session)), configUrl(Wide(configUrl))
    {
    }

    AutoProxyAnswer Lookup(const std::string& url, bool autoLogon) override
    {
        WINHTTP_AUTOPROXY_OPTIONS options = {};
        if (!configUrl.empty()) {
            options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
            options.lpszAutoConfigUrl = configUrl.c_str();
        } else {
            options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
            options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
        }
        options.fAutoLogonIfChallenged = autoLogon;
        WINHTTP_PROXY_INFO info = {};
        AutoProxyAnswer answer;
        if (!WinHttpGetProxyForUrl(session.get(), Wide(url).c_str(), &options, &info)) {
            answer.error = GetLastError();
            return answer;
        }
        CGlobalMemory proxies(info.lpszProxy), bypass(info.lpszProxyBypass);
        if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY)
            answer.proxies = Narrow(info.lpszProxy);
        return answer;
    }

private:
    CWinHttpHandle session;
    std::wstring configUrl;
};

// The first proxy of a list as WinHTTP or a PAC file words it ("a:1;b:2",
// "PROXY a:1; DIRECT"): "host:port", or "" when it names none. A kind that
// libcurl would not take for an HTTP proxy (SOCKS, HTTPS) is passed over.
std::string FirstProxy(const std::string& list)
{
    const char* blank = " \t";
    for (size_t start = 0; start < list.size();) {
        size_t end = std::min(list.find(';', start), list.size());
        std::string entry = list.substr(start, end - start);
        start = end + 1;
        size_t first = entry.find_first_not_of(blank);
        if (first == std::string::npos)
            continue;
        entry = entry.substr(first, entry.find_last_not_of(blank) + 1 - first);
        size_t gap = entry.find_first_of(blank);
        if (gap == std::string::npos) {
            if (_stricmp(entry.c_str(), "DIRECT") != 0)
                return entry;
            continue;
        }
        std::string kind = entry.substr(0, gap);
        if (_stricmp(kind.c_str(), "PROXY") == 0 || _stricmp(kind.c_str(), "HTTP") == 0)
            return entry.substr(entry.find_first_not_of(blank, gap));
    }
    return "";
}

// One look-up. The user's credentials go to the PAC file's server only
// when it asks for them.
AutoProxyAnswer Ask(CProxyLookup& lookup, const std::string& url)
{
    AutoProxyAnswer answer = lookup.Lookup(url, false);
    if (answer.error == ERROR_WINHTTP_LOGIN_FAILURE)
        answer = lookup.Lookup(url, true);
    return answer;
}

}  // namespace

struct CAutoProxy::State {
    struct Job {
        std::string url;
        std::string key;
        bool done = false;
        std::optional<std::string> proxy;
    };

    std::unique_ptr<CProxyLookup> lookup;
    std::mutex lock;
    std::condition_variable changed;  // a job taken, done, or the end asked for
    std::deque<std::shared_ptr<Job>> queue;
    std::map<std::string, std::shared_ptr<Job>> pending;  // by key: queued or under way
    std::map<std::string, std::string> known;             // by key: the proxy, "" direct
    // Auto-detection found no PAC file anywhere: it is not asked again this
    // run. Any other failure (a bad URL, a silent server) fails one look-up.
    bool nothingDetected = false;
    std::optional<Clock::time_point> busySince;  // the look-up under way began
    bool ending = false;
    bool ended = false;
};

CAutoProxy::CAutoProxy(std::unique_ptr<CProxyLookup> lookup, std::chrono::milliseconds wait)
    : state(std::make_shared<State>()), wait(wait)
{
    state->lookup = std::move(lookup);
    if (state->lookup)
        resolver = std::thread(Resolve, state);
}

CAutoProxy::~CAutoProxy()
{
    if (!resolver.joinable())
        return;
    std::unique_lock<std::mutex> hold(state->lock);
    state->ending = true;
    state->changed.notify_all();
    bool ended = state->changed.wait_for(hold, wait, [this] { return state->ended; });
    hold.unlock();
    // A look-up that never ends keeps its thread, and the thread the state.
    if (ended)
        resolver.join();
    else
        resolver.detach();
}

std::optional<std::string> CAutoProxy::For(const std::string& url, const std::string& key,
                                           const StopRequest* stop) const
{
    auto stopped = [stop] { return stop && stop->load(); };
    if (stopped() || !resolver.joinable())
        return std::nullopt;
    std::unique_lock<std::mutex> hold(state->lock);
    auto known = state->known.find(key);
    if (known != state->known.end())
        return known->second;
    if (state->nothingDetected)
        return std::nullopt;
    std::shared_ptr<State::Job>& slot = state->pending[key];
    if (!slot) {
        slot = std::make_shared<State::Job>();
        slot->url = url;
        slot->key = key;
        state->queue.push_back(slot);
        state->changed.notify_all();
    }
    std::shared_ptr<State::Job> job = slot;
    // A look-up past its time holds the thread (Wine may never end one);
    // nobody waits behind it, and its answer is kept if it ever comes.
    Clock::time_point now = Clock::now();
    if (state->busySince && now - *state->busySince >= wait)
        return std::nullopt;
    Clock::time_point deadline = now + wait;
    while (!job->done) {
        now = Clock::now();
        if (stopped() || now >= deadline)
            return std::nullopt;
        state->changed.wait_for(hold, std::min<Clock::duration>(kStopCheck, deadline - now));
    }
    return job->proxy;
}

void CAutoProxy::Resolve(std::shared_ptr<State> state)
{
    std::unique_lock<std::mutex> hold(state->lock);
    for (;;) {
        state->changed.wait(hold, [&state] { return state->ending || !state->queue.empty(); });
        if (state->ending)
            break;
        std::shared_ptr<State::Job> job = state->queue.front();
        state->queue.pop_front();
        if (!state->nothingDetected) {
            state->busySince = Clock::now();
            hold.unlock();
            AutoProxyAnswer answer = Ask(*state->lookup, job->url);
            hold.lock();
            state->busySince.reset();
            if (answer.error == 0) {
                job->proxy = FirstProxy(answer.proxies);
                state->known[job->key] = *job->proxy;
            } else if (answer.error == ERROR_WINHTTP_AUTODETECTION_FAILED) {
                state->nothingDetected = true;
            }
        }
        job->done = true;
        state->pending.erase(job->key);
        state->changed.notify_all();
    }
    state->ended = true;
    state->changed.notify_all();
}

std::unique_ptr<CProxyLookup> WinHttpProxyLookup(const std::string& configUrl)
{
    CWinHttpHandle session(
        WinHttpOpen(L"Tavrin", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session)
        return nullptr;
    // For WinHTTP's own steps, where it keeps them; the transfer's wait
    // bounds the look-up in any case.
    const int limit = static_cast<int>(kAutoProxyWait.count());
    WinHttpSetTimeouts(session.get(), limit, limit, limit, limit);
    return std::make_unique<CWinHttpLookup>(std::move(session), configUrl);
}
