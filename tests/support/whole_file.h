#pragma once
#include <string>
#include <vector>

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
// The lines of a text file, without their line ends (LF or CR LF).
std::vector<std::string> FileLines(const std::string& path);
// The SHA-256 of `content` in lower-case hex, as a catalogue's ";sha256=" gives it.
std::string Sha256Hex(const std::string& content);
