#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "transfer/auto_proxy.h"

// WinHTTP's part played from a script: each URL's answers in turn (the last
// one again once they run out; a proxy for URLs the script does not name),
// every call written down, and look-ups held while the test says so.
struct CProxyScript {
    std::map<std::string, std::vector<AutoProxyAnswer>> answers;
    std::vector<std::pair<std::string, bool>> calls;  // URL, auto-logon
    bool holding = false;
    int finished = 0;  // look-ups that returned

    std::mutex lock;
    std::condition_variable changed;

    void Hold()
    {
        std::lock_guard<std::mutex> hold(lock);
        holding = true;
    }
    void Release()
    {
        std::lock_guard<std::mutex> hold(lock);
        holding = false;
        changed.notify_all();
    }
    std::vector<std::pair<std::string, bool>> Calls()
    {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    }
    // Waits until `count` look-ups have returned; false after `limit`.
    bool WaitFinished(int count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, limit, [&] { return finished >= count; });
    }
};

class CScriptedLookup : public CProxyLookup {
public:
    explicit CScriptedLookup(std::shared_ptr<CProxyScript> script) : script(std::move(script)) {}

    AutoProxyAnswer Lookup(const std::string& url, bool autoLogon) override
    {
        std::unique_lock<std::mutex> hold(script->lock);
        script->calls.emplace_back(url, autoLogon);
        script->changed.wait(hold, [this] { return !script->holding; });
        AutoProxyAnswer answer{0, "PROXY script:1"};
        auto found = script->answers.find(url);
        if (found != script->answers.end() && !found->second.empty()) {
            std::vector<AutoProxyAnswer>& turns = found->second;
            answer = turns.front();
            if (turns.size() > 1)
                turns.erase(turns.begin());
        }
        ++script->finished;
        script->changed.notify_all();
        return answer;
    }

private:
    std::shared_ptr<CProxyScript> script;
};
