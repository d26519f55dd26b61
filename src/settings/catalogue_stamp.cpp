/*
 * Reads and saves one unsigned decimal number in a text file. A missing file or one without a
 * number reads as 0. Saving writes a ".new" side file that then takes the file's place.
 */
#include "settings/catalogue_stamp.h"

#include <cinttypes>
#include <cstdio>
#include <share.h>

#include "core/side_file.h"

uint64_t ReadCatalogueStamp(const std::string& path)
{
    // _SH_DENYNO leaves the file open to others while it is read.
    FILE* file = _fsopen(path.c_str(), "rt", _SH_DENYNO);
    if (!file)
        return 0;
    uint64_t stamp = 0;
    if (std::fscanf(file, "%" SCNu64, &stamp) != 1)
        stamp = 0;
    std::fclose(file);
    return stamp;
}

bool SaveCatalogueStamp(const std::string& path, uint64_t stamp)
{
    CSideFile side;
    FILE* file = nullptr;
    if (!side.Create(path, ".new") || !(file = side.Stream(true)))
        return false;
    std::fprintf(file, "%" PRIu64 "\n", stamp);
    // The stream is flushed before Place, so the number is in the file when it takes the old one's
    // place.
    return std::fflush(file) == 0 && side.Place(true, true);
}
