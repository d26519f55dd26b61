/*
 * Serves minizip's file callbacks from one open file handle, adding a read-ahead buffer for small
 * reads. OpenZipSource opens the file and records its size. FillZipSourceFunctions installs the
 * callbacks, and SourceOpen simply returns what minizip passes as the file name, so the caller
 * hands the ZipSource pointer itself in that place. The read position lives in the source, so
 * seeking only moves that number and each read turns it into a file offset. A failed read sets
 * `failed`, which SourceError reports, and SourceClose deletes the source.
 */
#include "zip/zip_source.h"

#include <cstring>
#include <new>

namespace {

// The handle is the source's alone, so its own position serves. A read that
// names its offset in an OVERLAPPED costs Wine a trip to its server for the
// completion port the handle does not have: most of the unpacking's trips.
bool ReadFileAt(HANDLE file, uint64_t offset, void* buffer, DWORD size, DWORD* got)
{
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    *got = 0;
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadFile(file, buffer, size, got, nullptr);
}

voidpf ZCALLBACK SourceOpen(voidpf, const void* source, int)
{
    return const_cast<void*>(source);
}

uLong ZCALLBACK SourceRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    ZipSource* source = static_cast<ZipSource*>(stream);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    uLong done = 0;
    while (done < size) {
        uint64_t position = source->position;
        // minizip reads a damaged directory a byte at a time, also far past
        // the end; each of those reads would otherwise cost a system call.
        if (position >= source->size)
            break;
        // A position inside the buffered window is copied from the buffer and the loop goes on;
        // e.g. aheadStart 4096, aheadLength 100, position 4150 gives offset 54 and at most 46
        // bytes.
        if (position >= source->aheadStart && position < source->aheadStart + source->aheadLength) {
            size_t offset = static_cast<size_t>(position - source->aheadStart);
            size_t piece = source->aheadLength - offset;
            if (piece > size - done)
                piece = size - done;
            std::memcpy(out + done, source->ahead + offset, piece);
            done += static_cast<uLong>(piece);
            source->position += piece;
            continue;
        }
        DWORD got = 0;
        // Reads at least as large as the buffer bypass it and end the call after a single
        // ReadFile, so a short read hands back fewer bytes than were asked for.
        if (size - done >= sizeof source->ahead) {
            // Large reads (entry data) go straight to the caller's buffer.
            if (!ReadFileAt(source->file.get(), position, out + done, size - done, &got)) {
                source->failed = true;
                break;
            }
            done += got;
            source->position += got;
            break;
        }
        // Otherwise the buffer is refilled from the current position and the next pass copies from
        // it.
        if (!ReadFileAt(source->file.get(), position, source->ahead, sizeof source->ahead, &got)) {
            source->failed = true;
            break;
        }
        source->aheadStart = position;
        source->aheadLength = got;
        // An empty refill at the end of the file stops the loop, which would otherwise retry
        // forever.
        if (got == 0)
            break;
    }
    return done;
}

// Writes are refused by reporting zero bytes written.
uLong ZCALLBACK SourceWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK SourceTell(voidpf, voidpf stream)
{
    return static_cast<ZipSource*>(stream)->position;
}

long ZCALLBACK SourceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    ZipSource* source = static_cast<ZipSource*>(stream);
    uint64_t from = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        from = source->position;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        from = source->size;
    } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
        return -1;
    }
    // A position past the end is kept as it is; SourceRead then returns nothing there.
    source->position = from + offset;
    return 0;
}

// Closing deletes the source, so nothing may use it afterwards.
int ZCALLBACK SourceClose(voidpf, voidpf stream)
{
    delete static_cast<ZipSource*>(stream);
    return 0;
}

int ZCALLBACK SourceError(voidpf, voidpf stream)
{
    return static_cast<ZipSource*>(stream)->failed ? 1 : 0;
}

}  // namespace

ZipSource* OpenZipSource(const char* path)
{
    CFileHandle file = OpenForReading(path, ReadPattern::anyOrder);
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size))
        return nullptr;
    ZipSource* source = new (std::nothrow) ZipSource;
    if (!source)
        return nullptr;
    source->file = std::move(file);
    source->size = static_cast<uint64_t>(size.QuadPart);
    source->failed = false;
    source->position = 0;
    source->aheadStart = 0;
    source->aheadLength = 0;
    return source;
}

void FillZipSourceFunctions(zlib_filefunc64_def* functions)
{
    functions->zopen64_file = SourceOpen;
    functions->zread_file = SourceRead;
    functions->zwrite_file = SourceWrite;
    functions->ztell64_file = SourceTell;
    functions->zseek64_file = SourceSeek;
    functions->zclose_file = SourceClose;
    functions->zerror_file = SourceError;
    functions->opaque = nullptr;
}

// This moves the shared position, which SourceTell reports afterwards; it succeeds only when every
// byte asked for arrived.
bool ReadZipSourceAt(ZipSource* source, uint64_t offset, void* buffer, size_t size)
{
    source->position = offset;
    return SourceRead(nullptr, source, buffer, static_cast<uLong>(size)) == size;
}
