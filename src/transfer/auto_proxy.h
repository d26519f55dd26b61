#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/workers.h"

// What one look-up of the auto-configuration answered: WinHTTP's error
// (0 for an answer) and, with an answer, its proxy list as WinHTTP gives it
// ("" to go direct).
struct AutoProxyAnswer {
    unsigned long error = 0;
    std::string proxies;
};

// How the auto-configuration is asked about one URL: WinHTTP's
// `WinHttpGetProxyForUrl`, or a test's stand-in. `autoLogon` lets WinHTTP
// send the user's credentials to the server of the PAC file.
class CProxyLookup {
public:
    virtual ~CProxyLookup() = default;
    virtual AutoProxyAnswer Lookup(const std::string& url, bool autoLogon) = 0;
};

// WinHTTP's look-up through a session of its own: the PAC file at
// `configUrl`, or auto-detection (DHCP, then DNS) when it is empty. Null
// when the session cannot be opened.
std::unique_ptr<CProxyLookup> WinHttpProxyLookup(const std::string& configUrl);

// How long a transfer waits for the auto-configuration's answer.
constexpr std::chrono::milliseconds kAutoProxyWait{5000};

// The proxy that the auto-configuration (a PAC file, or auto-detection)
// gives per host, asked once for each host and kept.
//
// WinHTTP documents no two calls on one session at once, so the look-ups
// run one after another on a thread of the resolver's own; a transfer
// hands its URL over and waits, with nothing locked while WinHTTP works.
// The wait ends at `wait` or at the stop request, whatever WinHTTP does:
// Wine keeps none of the session's time-outs while it downloads a PAC file.
class CAutoProxy {
public:
    explicit CAutoProxy(std::unique_ptr<CProxyLookup> lookup, std::chrono::milliseconds wait = kAutoProxyWait);
    ~CAutoProxy();
    CAutoProxy(const CAutoProxy&) = delete;
    CAutoProxy& operator=(const CAutoProxy&) = delete;

    // The proxy for `url` (a well-formed http or https URL) whose host is
    // `key` ("scheme://host"): "host:port", or "" to go direct. Nothing when
    // the auto-configuration gives no answer in time, has found nothing, or
    // the program is closing; a look-up is not started once `stop` is set.
    std::optional<std::string> For(const std::string& url, const std::string& key, const StopRequest* stop) const;

private:
    struct State;
    static void Resolve(std::shared_ptr<State> state);

    // Shared with the resolver's thread, which may outlive this object
    // inside a look-up that never ends.
    std::shared_ptr<State> state;
    std::chrono::milliseconds wait;
    std::thread resolver;
};
