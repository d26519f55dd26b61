/*
 * Both functions ignore their arguments: FilesToRemove returns zero and RemoveItem an empty
 * report.
 */
#include "install/remove_item.h"

size_t FilesToRemove(const CInstallRecord&, const std::string&) { return 0; }

RemoveReport RemoveItem(const std::string&, const std::string&, IProgressSink&, const StopRequest&)
{
    return RemoveReport();
}
