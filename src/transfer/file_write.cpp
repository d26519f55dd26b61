/*
 * Writes arriving bytes into a side file opened on the first block, counting them and clipping at
 * the limit.
 */
#include "transfer/file_write.h"

#include "core/side_file.h"

size_t WriteToFile(char* data, size_t size, size_t count, void* target)
{
    DownloadTarget& download = *static_cast<DownloadTarget*>(target);
    if (!OpenTarget(download))
        return 0;
    // libcurl hands the bytes with size 1.
    size_t bytes = size * count;
    // With limit 100 and 90 bytes written, a 30-byte block writes 10 and returns 0, so libcurl
    // fails with code 23.
    if (download.limit && bytes > download.limit - download.bytes) {
        download.tooLong = true;
        bytes = static_cast<size_t>(download.limit - download.bytes);
    }
    size_t written = std::fwrite(data, 1, bytes, download.file);
    download.bytes += written;
    if (download.received)
        download.received(static_cast<uint32_t>(written));
    return download.tooLong ? 0 : written;
}

bool OpenTarget(DownloadTarget& target)
{
    if (!target.file) {
        if (target.side->Path().empty() && target.side->Create(target.path, kArrivingSuffix))
            target.file = target.side->Stream();
        // Reset only when the file opens, so `bytes` counts from the file's start.
        target.bytes = 0;
    }
    return target.file != nullptr;
}
