#include "core/side_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// Enough for a few instances and a few leftovers of killed runs.
constexpr int kSideNames = 10;

std::string SideName(const std::string& target, const char* suffix, int number)
{
    return number == 0 ? target + suffix : target + "." + std::to_string(number) + suffix;
}

}  // namespace

CSideFile::~CSideFile()
{
    Discard();
}

bool CSideFile::Create(const std::string& targetPath, const char* suffix, unsigned long attributes)
{
    Discard();
    DWORD error = ERROR_FILE_EXISTS;
    auto createNew = [attributes](const std::string& name) {
        return OwnHandle(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     attributes & ~FILE_ATTRIBUTE_READONLY, nullptr));
    };
    for (int number = 0; number < kSideNames; ++number) {
        std::string name = SideName(targetPath, suffix, number);
        handle = createNew(name);
        // A side file that nobody holds is what a run that died left: it
        // goes, or after a few such runs the file could never be made again.
        // One that a live instance writes is held and cannot be removed.
        bool reclaimed = false;
        if (!handle && GetLastError() == ERROR_FILE_EXISTS && DeleteFileA(name.c_str())) {
            handle = createNew(name);
            reclaimed = true;
        }
        if (handle) {
            target = targetPath;
            path = name;
            // Where a dead run's names were met, those after it go too, up to
            // the first that is free or held; a first name that was free
            // costs nothing more.
            for (int later = number + 1; (reclaimed || number > 0) && later < kSideNames; ++later) {
                if (!DeleteFileA(SideName(targetPath, suffix, later).c_str()))
                    break;
            }
            return true;
        }
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_SHARING_VIOLATION &&
            error != ERROR_ACCESS_DENIED)
            break;
    }
    SetLastError(error);
    return false;
}

FILE* CSideFile::Stream(bool text)
{
    if (!stream && handle) {
        int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), text ? _O_TEXT : _O_BINARY);
        if (descriptor == -1)
            return nullptr;
        // From here the descriptor, and then the stream, closes the handle.
        handle.release();
        stream = _fdopen(descriptor, text ? "w+t" : "w+b");
        if (!stream)
            _close(descriptor);
    }
    return stream;
}

bool CSideFile::Empty()
{
    if (stream)
        return std::fflush(stream) == 0 && std::fseek(stream, 0, SEEK_SET) == 0 && _chsize(_fileno(stream), 0) == 0;
    if (!handle)
        return false;
    LARGE_INTEGER start = {};
    return SetFilePointerEx(handle.get(), start, nullptr, FILE_BEGIN) && SetEndOfFile(handle.get());
}

bool CSideFile::Close()
{
    bool written = true;
    if (stream) {
        written = std::fclose(stream) == 0;
        stream = nullptr;
    }
    handle.reset();
    return written;
}

bool CSideFile::Place(bool replace, bool writeThrough)
{
    if (path.empty())
        return false;
    bool placed = Close();
    DWORD flags = writeThrough ? MOVEFILE_WRITE_THROUGH : 0;
    if (placed && replace) {
        placed = !IsReadOnlyFile(target);
        flags |= MOVEFILE_REPLACE_EXISTING;
    }
    if (placed && MoveFileExA(path.c_str(), target.c_str(), flags)) {
        path.clear();
        return true;
    }
    Discard();
    return false;
}

bool CSideFile::PlaceAt(const std::string& destination)
{
    if (path.empty())
        return false;
    target = destination;
    return Place(true);
}

void CSideFile::Discard()
{
    if (path.empty())
        return;
    Close();
    DeleteFileA(path.c_str());
    path.clear();
}
