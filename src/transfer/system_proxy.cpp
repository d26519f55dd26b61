#include "transfer/system_proxy.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>
#include <windows.h>
#include <winhttp.h>

#include <curl/curl.h>

#include "core/scoped_win.h"
#include "core/text.h"

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The entries of a list that Windows separates by ";", spaces or commas.
std::vector<std::string> Entries(const std::string& list)
{
    std::vector<std::string> entries;
    std::string entry;
    for (char c : list + ";") {
        if (c == ';' || c == ' ' || c == ',' || c == '\t') {
            if (!entry.empty())
                entries.push_back(entry);
            entry.clear();
        } else {
            entry += c;
        }
    }
    return entries;
}

// "*" stands for any run of characters, as in the bypass list. Only the
// last star is ever moved on, so a pattern of many stars costs at most one
// pass over the text for each character of the pattern.
bool Matches(const std::string& pattern, const std::string& text)
{
    size_t p = 0, t = 0;
    size_t star = std::string::npos, starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starText = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool Bypassed(const std::string& bypass, const std::string& host)
{
    for (std::string entry : Entries(Lower(bypass))) {
        if (entry == "<local>") {
            if (host.find('.') == std::string::npos)
                return true;
            continue;
        }
        // An entry may name a scheme, which plays no part here.
        size_t scheme = entry.find("://");
        if (scheme != std::string::npos)
            entry = entry.substr(scheme + 3);
        if (Matches(entry, host))
            return true;
    }
    return false;
}

// Where a URL leads, as libcurl's own transfers read it (a URL without a
// scheme is http's); the host and scheme in lower case.
struct Destination {
    std::string scheme;
    std::string host;
    std::string port;  // "" when the URL names none
};

std::optional<Destination> DestinationOf(const std::string& url)
{
    std::unique_ptr<CURLU, void (*)(CURLU*)> parts(curl_url(), curl_url_cleanup);
    const unsigned int asLibcurl = CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME;
    if (!parts || curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), asLibcurl) != CURLUE_OK)
        return std::nullopt;
    auto part = [&parts](CURLUPart which) {
        char* text = nullptr;
        std::string value;
        if (curl_url_get(parts.get(), which, &text, 0) == CURLUE_OK && text)
            value = text;
        curl_free(text);
        return value;
    };
    Destination destination{Lower(part(CURLUPART_SCHEME)), Lower(part(CURLUPART_HOST)), part(CURLUPART_PORT)};
    if (destination.scheme.empty() || destination.host.empty())
        return std::nullopt;
    return destination;
}

std::unique_ptr<CProxyLookup> AutoProxyLookupFor(const ProxySettings& settings)
{
    if (!settings.autoDetect && settings.autoConfigUrl.empty())
        return nullptr;
    return WinHttpProxyLookup(settings.autoConfigUrl);
}

}  // namespace

ProxySettings ReadProxySettings()
{
    ProxySettings settings;
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&config))
        return settings;
    CGlobalMemory autoConfigUrl(config.lpszAutoConfigUrl), proxy(config.lpszProxy), bypass(config.lpszProxyBypass);
    settings.autoDetect = config.fAutoDetect;
    settings.autoConfigUrl = Narrow(config.lpszAutoConfigUrl);
    settings.proxy = Narrow(config.lpszProxy);
    settings.bypass = Narrow(config.lpszProxyBypass);
    return settings;
}

std::optional<std::string> ManualProxyFor(const ProxySettings& settings, const std::string& scheme,
                                          const std::string& host)
{
    if (settings.proxy.empty())
        return std::nullopt;
    if (Bypassed(settings.bypass, Lower(host)))
        return std::string();
    std::string forAll;
    for (const std::string& entry : Entries(settings.proxy)) {
        size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            if (forAll.empty())
                forAll = entry;
        } else if (Lower(entry.substr(0, equals)) == scheme) {
            return entry.substr(equals + 1);
        }
    }
    return forAll;
}

CSystemProxy::CSystemProxy(ProxySettings settings) : CSystemProxy(settings, AutoProxyLookupFor(settings))
{
}

CSystemProxy::CSystemProxy(ProxySettings settings, std::unique_ptr<CProxyLookup> lookup,
                           std::chrono::milliseconds wait)
    : settings(std::move(settings)), automatic(std::move(lookup), wait)
{
}

std::optional<std::string> CSystemProxy::For(const std::string& url, const StopRequest* stop) const
{
    // An empty URL (a double space in a record's URL line makes one) or a
    // malformed one goes nowhere, so no one is asked about it.
    std::optional<Destination> destination = DestinationOf(url);
    if (!destination)
        return std::nullopt;
    if (destination->scheme == "http" || destination->scheme == "https") {
        // Asked once per host, with no path and no credentials.
        std::string origin = destination->scheme + "://" + destination->host;
        if (!destination->port.empty())
            origin += ":" + destination->port;
        if (std::optional<std::string> proxy = automatic.For(origin + "/", origin, stop))
            return proxy;
    }
    return ManualProxyFor(settings, destination->scheme, destination->host);
}
