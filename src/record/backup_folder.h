#pragma once
#include <string>

// The hidden folder of an installation folder ("~tavrin-backup") where a
// file of the player's that an install replaces is kept, under its path
// relative to the installation folder, until Remove puts it back.

// Moves the file at `relativePath` below `installPath` into the backup.
// A backup already kept for that path stays; this one is kept beside it
// under a numbered name. False, with the file where it was, when it could
// not be moved.
bool BackUpFile(const std::string& installPath, const std::string& relativePath);
// Moves the kept file of `relativePath` back to its place, where nothing
// is now. False when the backup holds none or it could not be moved.
bool RestoreBackup(const std::string& installPath, const std::string& relativePath);
