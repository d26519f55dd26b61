/*
 * Checks a progress record under concurrent use. Four writer threads each post 20000 status lines
 * and item percentages while one reader thread polls Read. After the writers join, the main thread
 * writes a final value to every field and checks that Read returns exactly those. The reader
 * records faults in two flags, which the main thread checks after joining it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ui/progress_record.h"

// Several workers write, the window reads while they do: every status it
// reads is one a worker wrote whole, each worker's values only move
// forward, and once they are done the last value written is what it reads.
TEST(ProgressRecord, ManyWritersOneReaderTheLastValueWins)
{
    CProgressRecord record;
    constexpr int kWriters = 4, kWrites = 20000;
    std::atomic<bool> writing(true);
    std::vector<int> lastSeen(kWriters, -1);
    bool wellFormed = true, forward = true;
    const std::string last = "Installation finished (100%)";
    std::thread reader([&] {
        while (writing) {
            ProgressValues values = record.Read();
            // Empty statuses and the final line are skipped, since neither carries a writer and
            // block number.
            if (values.status.empty() || values.status == last)
                continue;
            int writer = -1, count = -1;
            char end = 0;
            // The scan must fill exactly the two numbers. If text trails the block number, as in
            // "writer 2 block 17x", the %c conversion also succeeds, sscanf returns 3, and the
            // status counts as malformed.
            if (std::sscanf(values.status.c_str(), "writer %d block %d%c", &writer, &count, &end) != 2 ||
                writer < 0 || writer >= kWriters || values.itemBar > 100) {
                wellFormed = false;
                continue;
            }
            // Each writer's block numbers rise from 0 to 19999. A number smaller than the last one
            // read from the same writer means an older status was read after a newer one.
            if (count < lastSeen[writer])
                forward = false;
            lastSeen[writer] = count;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&record, w] {
            for (int i = 0; i < kWrites; ++i) {
                record.SetStatus("writer " + std::to_string(w) + " block " + std::to_string(i));
                // i % 101 keeps each percentage within 0..100, so the reader's check for a value
                // above 100 flags any value no writer wrote.
                record.SetItemProgress(static_cast<unsigned>(i % 101));
            }
        });
    for (std::thread& writer : writers)
        writer.join();
    // The writers are joined before these final writes, so no worker write can land after them.
    record.SetStatus(last);
    record.SetOverallProgress(100);
    record.SetInfoTexts("Map pack", "Twenty maps");
    record.SetTaskbarProgress(TaskbarProgress::error, 99);
    // The reader stops only after the final writes, so it may also read them; it skips the final
    // status.
    writing = false;
    reader.join();
    EXPECT_TRUE(wellFormed);
    EXPECT_TRUE(forward);

    ProgressValues values = record.Read();
    EXPECT_EQ(values.status, last);
    EXPECT_EQ(values.overallBar, 100u);
    EXPECT_EQ(values.infoTitle, "Map pack");
    EXPECT_EQ(values.infoBody, "Twenty maps");
    EXPECT_EQ(values.taskbar, TaskbarProgress::error);
    EXPECT_EQ(values.taskbarPercent, 99u);
}
