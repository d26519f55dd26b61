#include "record/install_record.h"

#include <algorithm>
#include <windows.h>

#include "core/file_system.h"

namespace {

bool IsFileOf(const RecordedFile& file, const std::string& item, const std::string& recordFolder,
              const std::string& fileName)
{
    return file.item == item && file.recordFolder == recordFolder && file.fileName == fileName;
}

}  // namespace

const RecordedFile* CInstallRecord::Find(const std::string& item, const std::string& recordFolder,
                                         const std::string& fileName) const
{
    for (const RecordedFile& file : files) {
        if (IsFileOf(file, item, recordFolder, fileName))
            return &file;
    }
    return nullptr;
}

void CInstallRecord::Put(RecordedFile file)
{
    for (RecordedFile& existing : files) {
        if (IsFileOf(existing, file.item, file.recordFolder, file.fileName)) {
            existing = std::move(file);
            return;
        }
    }
    files.push_back(std::move(file));
}

void CInstallRecord::DropItem(const std::string& item)
{
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&item](const RecordedFile& file) { return file.item == item; }),
                files.end());
}

bool CInstallRecord::Wrote(const std::string& path, const std::string& exceptItem) const
{
    std::string key = PathKey(path);
    for (const RecordedFile& file : files) {
        if (!exceptItem.empty() && file.item == exceptItem)
            continue;
        for (const WrittenFile& written : file.written) {
            if (PathKey(written.path) == key)
                return true;
        }
    }
    return false;
}

std::string RecordedPath(const std::string& relativePath)
{
    std::string path;
    path.reserve(relativePath.size());
    for (char c : relativePath) {
        if (IsPathSeparator(c)) {
            if (!path.empty() && path.back() == '\\')
                continue;
            c = '\\';
        }
        path += c;
    }
    return path;
}

std::string PathKey(const std::string& path)
{
    std::string key = RecordedPath(path);
    if (!key.empty())
        CharLowerBuffA(&key[0], static_cast<DWORD>(key.size()));
    return key;
}
