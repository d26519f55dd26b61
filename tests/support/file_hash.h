#pragma once
#include <string>

// The SHA-256 of `content` in lower-case hex, as a catalogue's ";sha256=" gives it.
std::string Sha256Hex(const std::string& content);
