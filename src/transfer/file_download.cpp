#include "transfer/file_download.h"

#include <array>
#include <cstdio>
#include <io.h>
#include <optional>
#include <windows.h>

#include <curl/curl.h>

#include "catalogue/record_lines.h"
#include "core/file_digest.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/side_file.h"
#include "transfer/easy_handle.h"
#include "transfer/file_write.h"
#include "transfer/network.h"
#include "transfer/resume_transfer.h"
#include "transfer/transfer_recipe.h"

namespace {

// A transfer that broke off: closed with bytes missing, too slow, or cut by
// the network (a reset, or a TLS connection closed without its closing
// message).
bool BrokeOff(int code)
{
    return code == CURLE_PARTIAL_FILE || code == CURLE_OPERATION_TIMEDOUT || code == CURLE_RECV_ERROR;
}

std::string Formatted(const char* format, int first, int second = 0)
{
    char line[64];
    std::snprintf(line, sizeof line, format, first, second);
    return line;
}

// Ends an attempt: an empty body never reaches the write callback, so its
// file is made here. libcurl's code, or its write error when the file could not be made
// or what was still buffered not written.
int FinishAttempt(int code, DownloadTarget& target)
{
    if (code == 0 && (!OpenTarget(target) || std::fflush(target.file) != 0))
        code = CURLE_WRITE_ERROR;
    return code;
}

// The side file holds bytes of the SHA-256 `sha256` (any, when empty). It is
// hashed once it is whole rather than while it arrives: resumed and restarted
// attempts append to it and empty it, and a re-read comes from the cache.
bool HoldsExpectedBytes(DownloadTarget& target, const std::string& sha256)
{
    if (sha256.empty())
        return true;
    auto handle = reinterpret_cast<void*>(_get_osfhandle(_fileno(target.file)));
    std::optional<std::array<uint8_t, 32>> digest = Sha256OfFile(handle);
    // Reading moved the file's position; the stream's writes go on at its end.
    std::fseek(target.file, 0, SEEK_END);
    return digest && HexOf(digest->data(), digest->size()) == sha256;
}

// The file from one URL. A fresh attempt starts from the first byte, on a
// handle of its own; while an attempt breaks off having brought new data,
// the same handle asks for the rest. A server that cannot give the rest of
// the same file gets one more fresh attempt, without resuming. True when the
// file came whole.
bool Stopped(const TransferRequest& request)
{
    return (request.stop && *request.stop) || (request.cancel && *request.cancel);
}

enum class Attempt { whole, notModified, failed };

Attempt DownloadFrom(CNetwork& network, const TransferRequest& request, const ExpectedFile& expected,
                     DownloadTarget& target, const DownloadReport& report, FetchResult& result)
{
    for (bool mayResume = true;;) {
        // What an earlier attempt wrote is thrown away, and uncounted.
        if (target.file && !target.side->Empty()) {
            report.Line(Formatted("Connecting error: %i (%i)", CURLE_WRITE_ERROR, static_cast<int>(target.bytes)));
            result.cannotWrite = true;
            return Attempt::failed;
        }
        target.bytes = 0;
        target.tooLong = false;
        if (report.startingAnew)
            report.startingAnew();
        CEasyHandle transfer;
        ApplyTransferRecipe(transfer, request, network);
        // Cut where the log cuts a formatted line.
        report.Line(("Connecting to: " + request.url).substr(0, 255));
        int code = network.Perform(transfer);
        // The file is as it was when the validators were given: no bytes come.
        if (code == CURLE_OK && AnsweredNotModified(transfer))
            return Attempt::notModified;
        std::optional<uint64_t> length = AnswerLength(transfer);

        bool startAnew = false;
        uint64_t resumedAt = 0;
        while (mayResume && length && BrokeOff(code) && !Stopped(request) && target.file && target.bytes > resumedAt) {
            resumedAt = target.bytes;
            report.Line(Formatted("Connecting error: %i (%i)", code, static_cast<int>(target.bytes)));
            ResumeResult resumed = ResumeTransfer(network, transfer, resumedAt, *length);
            code = resumed.code;
            if (code == CURLE_RANGE_ERROR || resumed.fileChanged) {
                report.Line(resumed.fileChanged ? "File changed." : "Range error");
                startAnew = true;
                break;
            }
        }
        if (startAnew) {
            mayResume = false;
            continue;
        }

        code = FinishAttempt(code, target);
        if (target.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
            report.Line(("Too long: " + request.url).substr(0, 255));
            return Attempt::failed;
        }
        // A clean close, or a length of the server's own, can end a body early.
        if (code == 0 && expected.size > 0 && target.bytes != expected.size)
            code = CURLE_PARTIAL_FILE;
        if (code == 0 && !HoldsExpectedBytes(target, expected.sha256)) {
            report.Line(("Hash mismatch: " + request.url).substr(0, 255));
            return Attempt::failed;
        }
        if (code == 0) {
            report.Line(Formatted("Downloading complete ! (%i)", static_cast<int>(target.bytes)));
            result.validators = AnswerValidators(transfer);
            return Attempt::whole;
        }
        report.Line(Formatted("Connecting error: %i (%i)", code, static_cast<int>(target.bytes)));
        if (code == CURLE_WRITE_ERROR)
            result.cannotWrite = true;
        return Attempt::failed;
    }
}

}  // namespace

void DownloadReport::Line(const std::string& text) const
{
    if (line)
        line(text);
    else
        theLog.WriteLine(text.c_str());
}

bool AlreadyDownloaded(const std::string& localPath, uint32_t declaredSize, const std::function<bool()>& holdsExpected)
{
    // Only a file that is there with its declared size counts: a missing
    // file declared with size 0 is fetched like any other.
    std::optional<uint64_t> onDisk = FileSizeOf(localPath);
    theLog.WriteFormatted("Is file ? (%i)", static_cast<int>(onDisk.value_or(0)));
    if (onDisk && *onDisk == declaredSize && (!holdsExpected || holdsExpected())) {
        theLog.WriteLine("File already downloaded.");
        return true;
    }
    return false;
}

FetchResult FetchFile(CNetwork& network, const std::string& urlLine, const ExpectedFile& expected,
                      const std::string& sideOf, CSideFile& side, const DownloadReport& report,
                      const StopRequest& stop, const StopRequest* cancel, const Validators* ifChanged)
{
    DownloadTarget target;
    target.path = sideOf.c_str();
    target.side = &side;
    target.received = report.received;
    // Nothing beyond the declared size is ever written.
    target.limit = expected.size;
    // The request's own limits are those of a file: 5 s of silence, and an
    // error answer fails.
    TransferRequest request;
    request.write = WriteToFile;
    request.target = &target;
    request.stop = &stop;
    request.cancel = cancel;
    request.maxFileSize = expected.size;
    // Only the first URL is asked whether the file changed: the others may
    // name their copies otherwise.
    request.ifChanged = ifChanged && !ifChanged->Empty() ? ifChanged : nullptr;
    FetchResult result;
    for (const std::string& url : SplitUrls(urlLine)) {
        request.url = url;
        Attempt attempt = DownloadFrom(network, request, expected, target, report, result);
        request.ifChanged = nullptr;
        if (attempt != Attempt::failed) {
            result.whole = attempt == Attempt::whole;
            result.notModified = attempt == Attempt::notModified;
            return result;
        }
        // The window is closing, or the file is no longer wanted: no further URL.
        if (Stopped(request))
            break;
    }
    return result;
}

bool PlaceDownload(CSideFile& side, const std::string& localPath)
{
    if (side.PlaceAt(localPath))
        return true;
    theLog.WriteFormatted("Can't replace file %s", localPath.c_str());
    return false;
}
