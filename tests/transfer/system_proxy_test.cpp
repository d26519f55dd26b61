#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>
#include <winhttp.h>

#include "scripted_proxy_lookup.h"
#include "support/test_server.h"
#include "transfer/system_proxy.h"

// The manual settings as the Internet Options dialog writes them: one
// proxy for all, or one per scheme, and the hosts that go direct.
TEST(SystemProxy, TheManualSettingsGiveAProxyPerSchemeAndHost)
{
    ProxySettings all;
    all.proxy = "127.0.0.1:3128";
    all.bypass = "<local>;*.lan.example;10.*;HTTP://Mirror.Example";
    ProxySettings perScheme;
    perScheme.proxy = "http=web:8080;https=secure:8443";
    ProxySettings httpOnly;
    httpOnly.proxy = "http=web:8080";
    ProxySettings none;
    none.bypass = "<local>";
    const struct {
        const ProxySettings& settings;
        const char* scheme;
        const char* host;
        std::optional<std::string> proxy;
    } cases[] = {
        {all, "http", "q3.example.com", std::string("127.0.0.1:3128")},
        {all, "https", "q3.example.com", std::string("127.0.0.1:3128")},
        {all, "http", "localhost", std::string()},         // <local>: no dot
        {all, "http", "files.lan.example", std::string()},  // a pattern
        {all, "http", "10.1.2.3", std::string()},
        {all, "https", "mirror.example", std::string()},    // any case, a scheme of its own
        {all, "http", "lan.example", std::string("127.0.0.1:3128")},
        {perScheme, "http", "q3.example.com", std::string("web:8080")},
        {perScheme, "https", "q3.example.com", std::string("secure:8443")},
        {httpOnly, "https", "q3.example.com", std::string()},  // no entry for https: direct
        {none, "http", "q3.example.com", std::nullopt},        // nothing set: libcurl's own rules
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManualProxyFor(c.settings, c.scheme, c.host), c.proxy) << c.settings.proxy << " " << c.host;
}

// A bypass list of many stars is matched in one pass for each star, not by
// trying every split of the host (which would never end for this one).
TEST(SystemProxy, ABypassPatternOfManyStarsIsMatchedAtOnce)
{
    ProxySettings stars;
    stars.proxy = "127.0.0.1:3128";
    stars.bypass = "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
    const std::string many(80, 'a');
    EXPECT_EQ(ManualProxyFor(stars, "http", many), std::optional<std::string>("127.0.0.1:3128"));
    EXPECT_EQ(ManualProxyFor(stars, "http", many + "b"), std::optional<std::string>(""));
    EXPECT_EQ(ManualProxyFor(stars, "http", "b" + many), std::optional<std::string>("127.0.0.1:3128"));
}

// The auto-configuration's answer comes first, the manual settings where it
// gives none; it is asked about the host alone (scheme, host and port, no
// path, no credentials), as libcurl reads the URL.
TEST(SystemProxy, TheAutoConfigurationComesFirstAndTheManualSettingsAfterIt)
{
    ProxySettings manual;
    manual.proxy = "manual:1";
    const ProxySettings none;
    const AutoProxyAnswer pac{0, "PROXY pac:1"}, direct{0, "DIRECT"}, silent{ERROR_WINHTTP_TIMEOUT, ""};
    const struct {
        const char* url;
        const ProxySettings& settings;
        std::optional<AutoProxyAnswer> answer;  // none: the settings name no auto-configuration
        std::optional<std::string> proxy;
        const char* asked;  // "" when the auto-configuration is not asked
    } cases[] = {
        {"http://q3.example.com/maps/dm1.pk3", manual, pac, std::string("pac:1"), "http://q3.example.com/"},
        {"http://q3.example.com/maps/dm1.pk3", manual, direct, std::string(), "http://q3.example.com/"},
        {"http://q3.example.com/maps/dm1.pk3", manual, silent, std::string("manual:1"), "http://q3.example.com/"},
        {"http://q3.example.com/maps/dm1.pk3", none, silent, std::nullopt, "http://q3.example.com/"},
        {"http://q3.example.com/maps/dm1.pk3", manual, std::nullopt, std::string("manual:1"), ""},
        {"http://q3.example.com/maps/dm1.pk3", none, std::nullopt, std::nullopt, ""},
        {"q3.example.com/maps/dm1.pk3", none, pac, std::string("pac:1"), "http://q3.example.com/"},
        {"https://player:secret@Q3.Example.com:8443/dm1.pk3?x=1", none, pac, std::string("pac:1"),
         "https://q3.example.com:8443/"},
        {"ftp://q3.example.com/dm1.pk3", manual, pac, std::string("manual:1"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto script = std::make_shared<CProxyScript>();
        std::unique_ptr<CProxyLookup> lookup;
        if (c.answer) {
            script->answers[c.asked] = {*c.answer};
            lookup = std::make_unique<CScriptedLookup>(script);
        }
        CSystemProxy proxy(c.settings, std::move(lookup));
        EXPECT_EQ(proxy.For(c.url, nullptr), c.proxy);
        std::vector<std::pair<std::string, bool>> asked;
        if (*c.asked)
            asked.emplace_back(c.asked, false);
        EXPECT_EQ(script->Calls(), asked);
    }
}

// A double space in a record's URL line makes an empty URL: it is tried and
// fails, but asks nobody and turns nothing off for the URLs after it.
TEST(SystemProxy, AnEmptyOrMalformedUrlAsksNothingAndTurnsNothingOff)
{
    ProxySettings manual;
    manual.proxy = "manual:1";
    auto script = std::make_shared<CProxyScript>();
    CSystemProxy proxy(manual, std::make_unique<CScriptedLookup>(script));
    for (const char* url : {"", "http://", "http://[::1/x", "://q3.example.com/"})
        EXPECT_EQ(proxy.For(url, nullptr), std::nullopt) << url;
    EXPECT_TRUE(script->Calls().empty());
    EXPECT_EQ(proxy.For("http://q3.example.com/dm1.pk3", nullptr), std::optional<std::string>("script:1"));
}

// WinHTTP itself, with a PAC file from the test server: the host it names
// goes through the proxy, the others directly.
TEST(SystemProxy, WinHttpReadsThePacFileTheSettingsName)
{
    CTestServer server;
    ASSERT_TRUE(server.Available()) << "run through tests/servers/with_http_server.sh";
    ProxySettings settings;
    settings.autoConfigUrl = server.Put("names.pac",
                                        "function FindProxyForURL(url, host) {\n"
                                        "  if (host == \"q3.example.com\") return \"PROXY 127.0.0.1:3128; DIRECT\";\n"
                                        "  return \"DIRECT\";\n"
                                        "}\n");
    CSystemProxy proxy(settings);
    EXPECT_EQ(proxy.For("http://q3.example.com/maps/dm1.pk3", nullptr),
              std::optional<std::string>("127.0.0.1:3128"));
    EXPECT_EQ(proxy.For("http://mirror.example.com/tavrin.txt", nullptr), std::optional<std::string>(""));
}

// A PAC server that accepts and never answers: WinHTTP under Wine waits on
// regardless of the session's time-outs, the transfer only for its wait,
// and then goes out as the manual settings say.
TEST(SystemProxy, APacServerThatNeverAnswersHoldsATransferOnlyForItsWait)
{
    CTestServer server;
    ASSERT_TRUE(server.Available()) << "run through tests/servers/with_http_server.sh";
    ProxySettings settings;
    settings.autoConfigUrl = server.Url("stall/silent.pac");
    settings.proxy = "manual:1";
    const auto wait = std::chrono::milliseconds(1000);
    CSystemProxy proxy(settings, WinHttpProxyLookup(settings.autoConfigUrl), wait);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(proxy.For("http://q3.example.com/maps/dm1.pk3", nullptr),
              std::optional<std::string>("manual:1"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, wait + std::chrono::seconds(5));
}
