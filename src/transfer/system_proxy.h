#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/workers.h"
#include "transfer/auto_proxy.h"

// The current user's proxy settings as Windows keeps them (Internet
// Options, or a policy).
struct ProxySettings {
    bool autoDetect = false;
    std::string autoConfigUrl;  // a PAC file
    std::string proxy;          // "host:port", or "http=host:port;https=host:port"
    std::string bypass;         // "<local>;*.example.com;10.*"
};

// The settings as `WinHttpGetIEProxyConfigForCurrentUser` reads them; none
// when it cannot.
ProxySettings ReadProxySettings();

// The proxy that `settings` give for a URL of `scheme` ("http", "https")
// to `host`, from the manual part: "" when the host is bypassed or no
// entry serves the scheme, nothing when the settings name no proxy.
std::optional<std::string> ManualProxyFor(const ProxySettings& settings, const std::string& scheme,
                                          const std::string& host);

// The way out that the settings give, the auto-configuration (a PAC file,
// or auto-detection) first and the manual settings after it.
class CSystemProxy {
public:
    // WinHTTP asks the auto-configuration that the settings name. Windows,
    // and Wine, report auto-detection also where nobody set anything: it
    // counts once it finds a PAC file.
    explicit CSystemProxy(ProxySettings settings);
    // `lookup` asks instead (null: the settings name no auto-configuration).
    CSystemProxy(ProxySettings settings, std::unique_ptr<CProxyLookup> lookup,
                 std::chrono::milliseconds wait = kAutoProxyWait);

    // The proxy for `url` ("host:port"), "" for a direct connection;
    // nothing when the settings name no proxy at all, and libcurl's own
    // environment variables apply, or when `url` is empty or malformed
    // (libcurl refuses it on its own).
    std::optional<std::string> For(const std::string& url, const StopRequest* stop) const;

private:
    ProxySettings settings;
    CAutoProxy automatic;
};
