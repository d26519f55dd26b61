#include "catalogue/catalogue.h"

std::string CCatalogue::ReadLine(uint32_t& position) const
{
    if (position >= text.size())
        return "*";
    size_t end = text.find('\n', position);
    if (end == std::string::npos) {
        std::string line = text.substr(position);
        position = static_cast<uint32_t>(text.size());
        return line;
    }
    std::string line = text.substr(position, end - position);
    position = static_cast<uint32_t>(end + 1);
    return line;
}

// Past the last line the text reads as its end, as ReadLine has it.
std::string CCatalogue::Line(LineNumber line) const
{
    if (line >= lineStarts.size())
        return "*";
    uint32_t position = lineStarts[line];
    return ReadLine(position);
}
