// The one transfer engine under load: many small files over the kept
// connections, eight in flight from eight threads at once, every answer
// reaching the caller that asked for it. TAVRIN_ENGINE_ROUNDS sets how many
// times the files are fetched (scripts/engine_load.sh asks for twenty).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/test_server.h"
#include "support/whole_file.h"
#include "transfer/network.h"
#include "transfer/text_download.h"

namespace {

constexpr int kFiles = 1000;
constexpr int kThreads = 8;

// Each file's bytes name it, so an answer given to the wrong caller shows.
std::string ContentOf(int file)
{
    std::string line = "file " + std::to_string(file) + "\n";
    std::string content;
    for (int i = 0; i < 20 + file % 200; ++i)
        content += line;
    return content;
}

TEST(TransferEngine, ManyFilesFromManyThreadsEachGetTheirOwnBytes)
{
    CTestServer server;
    ASSERT_TRUE(server.Available()) << "run through tests/servers/with_http_server.sh";
    const char* asked = std::getenv("TAVRIN_ENGINE_ROUNDS");
    int rounds = asked ? std::atoi(asked) : 1;
    for (int file = 0; file < kFiles; ++file)
        server.Put("load" + std::to_string(file) + ".txt", ContentOf(file));
    int connectionsBefore = server.KeptConnections();
    ASSERT_GE(connectionsBefore, 0);

    CNetwork network(8);
    std::atomic<int> wrong{0}, failed{0}, done{0};
    StopRequest never{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                for (int file = t; file < kFiles; file += kThreads) {
                    std::string text;
                    std::string url = server.KeepAliveUrl("load" + std::to_string(file) + ".txt");
                    if (DownloadText(network, url, 64 * 1024, text, never) != 0)
                        ++failed;
                    else if (text != ContentOf(file))
                        ++wrong;
                    ++done;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(done.load(), kFiles * rounds);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    // The connections were kept: at most one per transfer in flight, and
    // the count's own asking.
    EXPECT_LE(server.KeptConnections() - connectionsBefore, 9);
    std::printf("%d transfers in %d rounds, %d connections opened\n", done.load(), rounds,
                server.KeptConnections() - connectionsBefore);
}

}  // namespace
