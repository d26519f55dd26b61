#include "record/folder_listing.h"

#include <windows.h>

#include "core/file_system.h"

CFolderListing::CFolderListing(std::string installPath) : installPath(std::move(installPath)) {}

std::optional<FileState> CFolderListing::StateOf(const std::string& relativePath)
{
    const std::string key = PathKey(relativePath);
    const size_t nameStart = NameStart(key);
    const std::string folder = nameStart == 0 ? "" : key.substr(0, nameStart - 1);
    auto listed = folders.find(folder);
    if (listed == folders.end()) {
        listed = folders.emplace(folder, std::map<std::string, FileState>()).first;
        std::string pattern = PathBelow(installPath, folder.empty() ? "*" : folder + "\\*");
        WIN32_FIND_DATAA data;
        HANDLE search = FindFirstFileExA(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    continue;
                FileState state;
                state.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
                state.time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                             data.ftLastWriteTime.dwLowDateTime;
                listed->second[PathKey(data.cFileName)] = state;
            } while (FindNextFileA(search, &data));
            FindClose(search);
        }
    }
    auto file = listed->second.find(key.substr(nameStart));
    if (file == listed->second.end())
        return std::nullopt;
    return file->second;
}

void CFolderListing::Forget()
{
    folders.clear();
}

bool IsAsWritten(CFolderListing& listing, const WrittenFile& file)
{
    std::optional<FileState> state = listing.StateOf(file.path);
    return state && (file.kept || (state->size == file.size && state->time == file.time));
}

FileChange ChangeOf(CFolderListing& listing, const WrittenFile& file)
{
    std::optional<FileState> state = listing.StateOf(file.path);
    if (!state)
        return FileChange::missing;
    // A kept file is the player's version: never Tavrin's to take away.
    if (file.kept || state->size != file.size || state->time != file.time)
        return FileChange::changed;
    return FileChange::asWritten;
}

bool IsInstalled(CFolderListing& listing, const RecordedFile& file, int32_t declaredSize)
{
    if (!file.whole || file.declaredSize != declaredSize)
        return false;
    for (const WrittenFile& written : file.written) {
        if (!IsAsWritten(listing, written))
            return false;
    }
    return true;
}
