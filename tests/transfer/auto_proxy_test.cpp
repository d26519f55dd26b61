#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>
#include <winhttp.h>

#include "scripted_proxy_lookup.h"
#include "transfer/auto_proxy.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kFirst = "http://first.example", kSecond = "http://second.example";

std::optional<std::string> Ask(const CAutoProxy& resolver, const std::string& origin,
                               const StopRequest* stop = nullptr)
{
    return resolver.For(origin + "/", origin, stop);
}

int CallsFor(CProxyScript& script, const std::string& origin)
{
    int calls = 0;
    for (const auto& call : script.Calls())
        calls += call.first == origin + "/";
    return calls;
}

// What WinHTTP answers for a host decides what the host's transfers get,
// whether the user's credentials are offered, and what is asked again: a
// failed look-up fails alone, and only auto-detection that finds nothing
// is given up for the run.
TEST(AutoProxy, WinHttpsAnswerDecidesTheProxyAndWhatIsAskedAgain)
{
    const AutoProxyAnswer login{ERROR_WINHTTP_LOGIN_FAILURE, ""};
    const struct {
        const char* what;
        std::vector<AutoProxyAnswer> answers;  // for the first host, in turn
        std::optional<std::string> proxy;
        std::vector<bool> autoLogons;  // of each call for the first host
        bool askedAgain;               // by the host's next transfer
        bool othersAsked;              // about another host afterwards
    } cases[] = {
        {"a PAC file's words", {{0, "PROXY 10.0.0.1:8080; DIRECT"}}, std::string("10.0.0.1:8080"), {false}, false,
         true},
        {"a list", {{0, "10.0.0.1:8080;10.0.0.2:8080"}}, std::string("10.0.0.1:8080"), {false}, false, true},
        {"a kind libcurl would misread", {{0, "SOCKS 10.0.0.3:1080; proxy 10.0.0.2:8080"}},
         std::string("10.0.0.2:8080"), {false}, false, true},
        {"direct", {{0, ""}}, std::string(), {false}, false, true},
        {"credentials asked for", {login, {0, "10.0.0.1:8080"}}, std::string("10.0.0.1:8080"), {false, true}, false,
         true},
        {"credentials refused", {login, login}, std::nullopt, {false, true}, true, true},
        {"nothing detected", {{ERROR_WINHTTP_AUTODETECTION_FAILED, ""}}, std::nullopt, {false}, false, false},
        {"a silent server", {{ERROR_WINHTTP_TIMEOUT, ""}}, std::nullopt, {false}, true, true},
        {"no PAC file", {{ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT, ""}}, std::nullopt, {false}, true, true},
        {"a URL WinHTTP refuses", {{ERROR_WINHTTP_INVALID_URL, ""}}, std::nullopt, {false}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto script = std::make_shared<CProxyScript>();
        script->answers[kFirst + "/"] = c.answers;
        CAutoProxy resolver(std::make_unique<CScriptedLookup>(script));

        EXPECT_EQ(Ask(resolver, kFirst), c.proxy);
        std::vector<bool> autoLogons;
        for (const auto& call : script->Calls())
            autoLogons.push_back(call.second);
        EXPECT_EQ(autoLogons, c.autoLogons);

        int before = CallsFor(*script, kFirst);
        std::optional<std::string> again = Ask(resolver, kFirst);
        EXPECT_EQ(CallsFor(*script, kFirst) > before, c.askedAgain);
        if (!c.askedAgain) {
            EXPECT_EQ(again, c.proxy);
        }

        std::optional<std::string> other = Ask(resolver, kSecond);
        EXPECT_EQ(CallsFor(*script, kSecond), c.othersAsked ? 1 : 0);
        EXPECT_EQ(other, c.othersAsked ? std::optional<std::string>("script:1") : std::nullopt);
    }
}

// The look-ahead's transfers to one host ask at the same moment: WinHTTP
// is asked once, and each of them gets its answer.
TEST(AutoProxy, TransfersToOneHostShareOneLookup)
{
    auto script = std::make_shared<CProxyScript>();
    script->Hold();
    CAutoProxy resolver(std::make_unique<CScriptedLookup>(script), 20s);
    std::vector<std::optional<std::string>> answers(4);
    std::vector<std::thread> transfers;
    for (auto& answer : answers)
        transfers.emplace_back([&resolver, &answer] { answer = Ask(resolver, kFirst); });
    std::this_thread::sleep_for(300ms);
    script->Release();
    for (std::thread& transfer : transfers)
        transfer.join();
    for (const auto& answer : answers)
        EXPECT_EQ(answer, std::optional<std::string>("script:1"));
    EXPECT_EQ(script->Calls().size(), 1u);
}

// A PAC server that accepts and never answers (Wine keeps no time-out
// there): the first transfer waits its time and goes on without an
// answer, the next ones do not wait behind it, and what comes late is kept.
TEST(AutoProxy, ALookupThatNeverEndsHoldsATransferOnlyForItsWait)
{
    auto script = std::make_shared<CProxyScript>();
    script->Hold();
    const auto wait = 1500ms;
    CAutoProxy resolver(std::make_unique<CScriptedLookup>(script), wait);

    Clock::time_point started = Clock::now();
    EXPECT_EQ(Ask(resolver, kFirst), std::nullopt);
    Clock::duration waited = Clock::now() - started;
    EXPECT_GE(waited, wait - 100ms);
    EXPECT_LT(waited, wait + 5s);

    started = Clock::now();
    EXPECT_EQ(Ask(resolver, kFirst), std::nullopt);
    EXPECT_EQ(Ask(resolver, kSecond), std::nullopt);
    EXPECT_LT(Clock::now() - started, wait);

    script->Release();
    ASSERT_TRUE(script->WaitFinished(2));
    EXPECT_EQ(Ask(resolver, kFirst), std::optional<std::string>("script:1"));
    EXPECT_EQ(Ask(resolver, kSecond), std::optional<std::string>("script:1"));
    EXPECT_EQ(script->Calls().size(), 2u);
}

// Closing the window ends a transfer's wait at once, and no look-up is
// started once the stop is set.
TEST(AutoProxy, TheStopRequestEndsTheWaitAndStartsNoLookup)
{
    auto script = std::make_shared<CProxyScript>();
    script->Hold();
    {
        CAutoProxy resolver(std::make_unique<CScriptedLookup>(script), 60s);
        StopRequest stop{false};
        std::thread closing([&stop] {
            std::this_thread::sleep_for(300ms);
            stop = true;
        });
        Clock::time_point started = Clock::now();
        EXPECT_EQ(Ask(resolver, kFirst, &stop), std::nullopt);
        EXPECT_LT(Clock::now() - started, 30s);
        closing.join();

        EXPECT_EQ(Ask(resolver, kSecond, &stop), std::nullopt);
        script->Release();
        ASSERT_TRUE(script->WaitFinished(1));
        EXPECT_FALSE(script->WaitFinished(2, 500ms));
    }
    EXPECT_EQ(CallsFor(*script, kSecond), 0);
}

// The network's end is not held by a look-up that never ends: the thread
// stays behind with what it uses and ends when WinHTTP lets it.
TEST(AutoProxy, ALookupThatNeverEndsDoesNotHoldTheEnd)
{
    auto script = std::make_shared<CProxyScript>();
    script->Hold();
    auto resolver = std::make_unique<CAutoProxy>(std::make_unique<CScriptedLookup>(script), 500ms);
    EXPECT_EQ(Ask(*resolver, kFirst), std::nullopt);
    Clock::time_point started = Clock::now();
    resolver.reset();
    EXPECT_LT(Clock::now() - started, 10s);
    script->Release();
    EXPECT_TRUE(script->WaitFinished(1));
}

}  // namespace
