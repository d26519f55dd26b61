/*
 * Finds the executable's folder and makes it the current folder.
 */
#include "core/program_folder.h"

#include <windows.h>

#include "core/file_system.h"
#include "core/log.h"

std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    // FolderOf cuts the path at its last backslash.
    return FolderOf(path);
}

void EnterProgramFolder()
{
    if (!SetCurrentDirectoryA(ProgramFolder().c_str()))
        theLog.WriteLine("SetCurrentDirectory failed.");
}
