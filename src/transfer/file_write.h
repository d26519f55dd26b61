#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "core/file_system.h"

class CSideFile;

// Told of every block written to a file, with its size in bytes.
using ReceivedCallback = std::function<void(uint32_t bytes)>;

// Where a file transfer writes: the local path (owned by the caller, alive
// for the whole transfer), the side file of `path` (`kArrivingSuffix`) that
// the caller places once it is whole, the file, opened when the first data
// arrive, the bytes written to it, who is told of each block (nobody
// when empty), and the most bytes the file may have (0: no limit).
struct DownloadTarget {
    const char* path = nullptr;
    CSideFile* side = nullptr;
    FILE* file = nullptr;
    uint64_t bytes = 0;
    ReceivedCallback received;
    uint64_t limit = 0;
    bool tooLong = false;  // the server sent more than `limit`; what was beyond it was not written
};

// libcurl write callback of every file transfer (items and the update):
// creates `path` on the first block, writes the block and tells the
// target's `received`. A short count (the file cannot be created or
// written, or the block would pass the limit: `tooLong`) ends the transfer
// with libcurl's code 23.
size_t WriteToFile(char* data, size_t size, size_t count, void* target);

// Creates the target's side file unless it is open already; false when it
// cannot be created.
bool OpenTarget(DownloadTarget& target);
