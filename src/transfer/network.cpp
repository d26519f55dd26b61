#include "transfer/network.h"

#include <curl/curl.h>

#include "transfer/easy_handle.h"

namespace {

// Transfers to one host at once, as browsers and download managers keep it.
constexpr long kPerHost = 6;
// Connections kept for later transfers, idle or not.
constexpr long kKeptConnections = 32;
// How long the engine sleeps at most without socket activity: a stop request
// or a stalled server is looked at this often.
constexpr int kLongestWaitMs = 100;

}  // namespace

// The share's lock callbacks; libcurl calls them from the engine's thread
// and from callers setting up or releasing a handle.
struct CNetworkLocks {
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* network)
    {
        static_cast<CNetwork*>(network)->shareLocks[data].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* network)
    {
        static_cast<CNetwork*>(network)->shareLocks[data].unlock();
    }
};

static_assert(CURL_LOCK_DATA_LAST <= 8, "one lock for each kind of shared data");

CNetwork::CNetwork(int transfers, ProxySettings proxySettings) : proxy(std::move(proxySettings))
{
    curl_global_init(CURL_GLOBAL_WIN32);
    multi = curl_multi_init();
    if (multi) {
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(transfers < 1 ? 1 : transfers));
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kPerHost);
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
    }
    // Only TLS sessions: connections stay inside the multi handle, which one
    // thread drives.
    share = curl_share_init();
    if (share) {
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, CNetworkLocks::Lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, CNetworkLocks::Unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    if (multi)
        engine = std::thread([this] { Run(); });
}

CNetwork::~CNetwork()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        ending = true;
    }
    if (engine.joinable()) {
        curl_multi_wakeup(multi);
        engine.join();
    }
    curl_multi_cleanup(multi);
    curl_share_cleanup(share);
    curl_global_cleanup();
}

int CNetwork::Perform(CEasyHandle& handle)
{
    CURL* curl = static_cast<CURL*>(handle.Get());
    if (!curl)
        return CURLE_FAILED_INIT;
    if (handle.refusedOption != 0)
        return handle.refusedOption;
    Job job{curl};
    {
        std::unique_lock<std::mutex> hold(lock);
        if (ending || !multi)
            return CURLE_FAILED_INIT;
        waiting.push_back(&job);
    }
    curl_multi_wakeup(multi);
    {
        std::unique_lock<std::mutex> hold(lock);
        finished.wait(hold, [&job] { return job.finished; });
    }
    int code = job.code;
    // A redirect that was not followed (it named no place) leaves only its
    // own page, which is not what was asked for.
    long status = 0;
    if (code == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
        status >= 300 && status < 400 && !(status == 304 && handle.conditional))
        code = CURLE_HTTP_RETURNED_ERROR;
    return code;
}

void CNetwork::Finish(Job& job, int code)
{
    std::lock_guard<std::mutex> hold(lock);
    job.code = code;
    job.finished = true;
    finished.notify_all();
}

void CNetwork::Run()
{
    for (;;) {
        std::vector<Job*> arrived;
        bool end;
        {
            std::lock_guard<std::mutex> hold(lock);
            arrived.swap(waiting);
            end = ending;
        }
        for (Job* job : arrived) {
            CURLMcode added = curl_multi_add_handle(multi, job->easy);
            if (added == CURLM_OK)
                underWay[job->easy] = job;
            else
                Finish(*job, CURLE_FAILED_INIT);
        }
        if (end) {
            // Nobody waits any more but for an answer: each transfer ends now.
            for (auto& [easy, job] : underWay) {
                curl_multi_remove_handle(multi, easy);
                Finish(*job, CURLE_ABORTED_BY_CALLBACK);
            }
            underWay.clear();
            return;
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            int code = static_cast<int>(message->data.result);
            curl_multi_remove_handle(multi, easy);
            auto found = underWay.find(easy);
            if (found != underWay.end()) {
                Job* job = found->second;
                underWay.erase(found);
                Finish(*job, code);
            }
        }
        curl_multi_poll(multi, nullptr, 0, kLongestWaitMs, nullptr);
    }
}
