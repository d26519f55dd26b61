// The record's reader on any text: it never crashes, what it takes is a
// record it would write the same way again, and no path in it leads out of
// the installation folder (Remove deletes what the record names).
// A record has one text: what is read is written back byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/file_system.h"
#include "record/install_record.h"

namespace {

void Require(bool holds, int line = __builtin_LINE())
{
    if (holds)
        return;
    std::fprintf(stderr, "install_record_fuzz.cpp:%d: check failed\n", line);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CInstallRecord record;
    record.folder = "untouched";
    if (!ParseInstallRecord(text, record)) {
        Require(record.folder == "untouched" && record.files.empty());
        return 0;
    }
    for (const RecordedFile& file : record.files) {
        for (const WrittenFile& written : file.written)
            Require(!written.path.empty() && UncontainedReason(written.path) == nullptr);
        for (const std::string& folder : file.madeFolders)
            Require(!folder.empty() && UncontainedReason(folder) == nullptr);
    }
    Require(FormatInstallRecord(record) == text);
    return 0;
}
