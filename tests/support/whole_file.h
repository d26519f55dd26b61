#pragma once
#include <string>
#include <vector>

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
// The lines of a text file, without their line ends (LF or CR LF).
std::vector<std::string> FileLines(const std::string& path);
