#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "core/workers.h"
#include "transfer/file_write.h"
#include "transfer/transfer_recipe.h"

// What a file download tells its caller as it goes, for the caller to show.
struct DownloadReport {
    // An attempt starts the file from its first byte: what earlier attempts
    // brought is no longer part of it.
    std::function<void()> startingAnew;
    ReceivedCallback received;
    // Each line the download logs ("Connecting to: ...", its errors, its
    // end); the log itself when empty.
    std::function<void(const std::string&)> line;
    void Line(const std::string& text) const;
};

class CNetwork;
class CSideFile;

// Logs "Is file ? (size)"; true, with "File already downloaded.", when the
// file is at `localPath` with `declaredSize` and, when given, `holdsExpected`
// says it holds the bytes it should.
bool AlreadyDownloaded(const std::string& localPath, uint32_t declaredSize,
                       const std::function<bool()>& holdsExpected = {});

struct FetchResult {
    bool whole = false;        // one of the URLs delivered it
    bool notModified = false;  // the first URL said the file did not change since its validators
    bool cannotWrite = false;  // an attempt failed on this side: the file could not be made or written
    Validators validators;     // what the server that delivered it said identifies it
};
// What the catalogue says of a file: its size in bytes (0: any) and the
// SHA-256 of its bytes in lower-case hex (empty: any).
struct ExpectedFile {
    uint64_t size = 0;
    std::string sha256;
};

// Fetches the file of a record through the URLs of `urlLine` (separated by
// single spaces), in order, each with a fresh handle, into `side`, which
// is made beside `sideOf` when the first data arrive. An attempt that
// breaks off after bringing data is resumed from where it broke off, on the
// same handle. An error answer of the server is a failed attempt: its page
// is never stored. So is a file that is not as `expected`: shorter, longer
// (nothing beyond the size is written), or of another hash. With `ifChanged`, the first URL is asked for the file
// only if it changed since. The program's `stop`, or `cancel` when given,
// ends it.
FetchResult FetchFile(CNetwork& network, const std::string& urlLine, const ExpectedFile& expected,
                      const std::string& sideOf, CSideFile& side, const DownloadReport& report,
                      const StopRequest& stop, const StopRequest* cancel = nullptr,
                      const Validators* ifChanged = nullptr);
// Moves the whole file in `side` over `localPath` by one rename (it was
// made on the same disk); logs when it cannot.
bool PlaceDownload(CSideFile& side, const std::string& localPath);
