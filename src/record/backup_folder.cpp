/*
 * Both calls ignore their paths and return false, moving nothing.
 */
#include "record/backup_folder.h"

bool BackUpFile(const std::string&, const std::string&) { return false; }
bool RestoreBackup(const std::string&, const std::string&) { return false; }
