#include "update/verified_release.h"

#include <windows.h>

bool CVerifiedRelease::Open(const char* path)
{
    Close();
    char full[MAX_PATH] = "";
    DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return false;
    // Shared for reading only: a writer, a delete or a rename is refused while it is held.
    file = OpenForReading(full, ReadPattern::straightThrough);
    if (!file)
        return false;
    fullPath = full;
    return true;
}

void CVerifiedRelease::Close()
{
    file.reset();
    fullPath.clear();
}
