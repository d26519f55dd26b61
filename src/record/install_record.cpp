/*
 * Each record operation here gives its empty answer. Find returns null and Wrote false, the path
 * helpers return an empty string, parsing fails, reading returns a default record and writing
 * reports false. Put and DropItem leave the record as it was.
 */
#include "record/install_record.h"

const RecordedFile* CInstallRecord::Find(const std::string&, const std::string&, const std::string&) const
{
    return nullptr;
}

void CInstallRecord::Put(RecordedFile) {}
void CInstallRecord::DropItem(const std::string&) {}
bool CInstallRecord::Wrote(const std::string&, const std::string&) const { return false; }

std::string InstallRecordPath(const std::string&) { return ""; }
std::string FullFolderPath(const std::string&) { return ""; }
std::string RecordedPath(const std::string&) { return ""; }

std::string FormatInstallRecord(const CInstallRecord&) { return ""; }
bool ParseInstallRecord(const std::string&, CInstallRecord&) { return false; }

CInstallRecord ReadInstallRecord(const std::string&, std::string*) { return CInstallRecord(); }
bool WriteInstallRecord(const CInstallRecord&, const std::string&) { return false; }
