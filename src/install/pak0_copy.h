#pragma once
#include <string>

#include "core/workers.h"

class IProgressSink;

// Copies the game's pak0.pk3 into the baseq3 folder of the installation
// folder (into the current folder when the installation folder is empty),
// never over an existing one. The stop request ends the copy, and no part
// of it is left. True when a pak0.pk3 is there afterwards (one that was
// there already is kept, though the log says it was not copied).
bool CopyPak0(const std::string& pak0Path, const std::string& installFolder, IProgressSink& window,
              const StopRequest& stop);
