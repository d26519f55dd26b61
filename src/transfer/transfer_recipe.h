#pragma once
#include <cstddef>
#include <string>

#include "core/workers.h"

class CEasyHandle;
class CNetwork;

// libcurl's write callback: takes a block, returns the bytes it consumed.
using WriteCallback = size_t (*)(char* data, size_t size, size_t count, void* target);

// What a server said identifies the file it sent, to ask it later whether
// the file changed since; empty when it said nothing.
struct Validators {
    std::string etag;
    std::string lastModified;
    bool Empty() const { return etag.empty() && lastModified.empty(); }
};

// What one transfer needs: where from, where the blocks go, when a stalled
// server counts as gone, and the program's stop request. The defaults are
// those of a file download (an item or the update).
struct TransferRequest {
    std::string url;
    WriteCallback write = nullptr;
    void* target = nullptr;
    long stallSeconds = 5;  // less than 1 byte a second for this long ends the attempt
    long totalSeconds = 0;  // the whole attempt may last this long; 0 for no limit
    const StopRequest* stop = nullptr;
    // A second reason to end: a fetch of its own that is no longer wanted.
    const StopRequest* cancel = nullptr;
    // An answer of 400 or above ends the attempt (libcurl's code 22) before
    // any of its body is written. The catalogue fetch leaves it off: its
    // parser refuses an error page on its own.
    bool failOnHttpError = true;
    // Asks for the file only if it changed since these were given: an
    // unchanged file is answered "not modified", without its bytes.
    const Validators* ifChanged = nullptr;
    // A server that announces a longer file is refused before its body
    // comes (libcurl's code 63); 0 for no limit.
    uint64_t maxFileSize = 0;
    // PEM certificates to check an https server against instead of the
    // system's store; only tests give one.
    const std::string* certificateAuthority = nullptr;
};

// libcurl's result when a transfer ended because the program is closing.
constexpr int kTransferStopped = 42;

// Sets every option of the recipe on `handle`: the URL, 5 s to connect, the
// write callback and its target, the stall limit, blocks of up to 100 KB,
// a stop check (of `stop` and `cancel`) that libcurl runs between blocks and
// while it waits, the network's proxy for the URL and its kept TLS
// sessions, and the authorities of https servers (the request's, else the
// network's).
// Authorities that libcurl refuses fail an https transfer with libcurl's
// code when it is performed, and keep an http one from being redirected
// to https.
// `request` must last as long as the transfer.
void ApplyTransferRecipe(CEasyHandle& handle, const TransferRequest& request, const CNetwork& network);
// The validators of the last answer on `handle`.
Validators AnswerValidators(CEasyHandle& handle);
// The last answer on `handle` was "not modified" to a request that asked
// whether the file changed.
bool AnsweredNotModified(CEasyHandle& handle);
// One attempt at `url` on a handle of its own, with the recipe's defaults
// (those of a file download), the blocks going to `write` with `target`.
// libcurl's result code.
int TransferOnce(CNetwork& network, const std::string& url, WriteCallback write, void* target, const StopRequest& stop);
