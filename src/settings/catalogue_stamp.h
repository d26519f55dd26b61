#pragma once
#include <cstdint>
#include <string>

// Where the largest "; signed N" of a catalogue this program believed is
// kept: beside settings.cfg, in the current folder.
constexpr char kCatalogueStampFile[] = "catalogue.cfg";

// The number kept in `path`; 0 when there is no file or it holds none.
uint64_t ReadCatalogueStamp(const std::string& path);

// Keeps `stamp` in `path`, written beside it and moved over it so that a
// run ended in the middle leaves the old number. False when it could not.
bool SaveCatalogueStamp(const std::string& path, uint64_t stamp);
