/*
 * The listing keeps only its installation path and answers every question empty: StateOf finds no
 * file, Forget does nothing, IsAsWritten and IsInstalled report false, and ChangeOf reports the
 * file missing.
 */
#include "record/folder_listing.h"

#include <utility>

CFolderListing::CFolderListing(std::string installPath) : installPath(std::move(installPath)) {}

std::optional<FileState> CFolderListing::StateOf(const std::string&) { return std::nullopt; }
void CFolderListing::Forget() {}

bool IsAsWritten(CFolderListing&, const WrittenFile&) { return false; }
FileChange ChangeOf(CFolderListing&, const WrittenFile&) { return FileChange::missing; }
bool IsInstalled(CFolderListing&, const RecordedFile&, int32_t) { return false; }
