/*
 * Computes a SHA-256 hex digest by writing the content to a temporary file and hashing that file
 * with the program's own file digest. This runs the same reading path the program uses on real
 * files.
 */
#include "support/file_hash.h"

#include <windows.h>

#include "core/file_digest.h"
#include "core/file_system.h"
#include "support/whole_file.h"

std::string Sha256Hex(const std::string& content)
{
    char folder[MAX_PATH], path[MAX_PATH];
    // If no temporary file can be made, the result is an empty string; the same happens if the
    // file cannot be opened or hashed.
    if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "sha", 0, path))
        return "";
    WriteWholeFile(path, content);
    std::string hex;
    if (CFileHandle file = OpenForReading(path, ReadPattern::straightThrough))
        if (std::optional<std::array<uint8_t, 32>> digest = Sha256OfFile(file.get()))
            hex = HexOf(digest->data(), digest->size());
    // The temporary file is deleted whether or not hashing succeeded.
    DeleteFileA(path);
    return hex;
}
