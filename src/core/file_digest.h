#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The SHA-256 of the file open at `handle` (a HANDLE that may read), from
// its first byte whatever was read through it before; nothing when it could
// not be read or hashed.
std::optional<std::array<uint8_t, 32>> Sha256OfFile(void* handle);
// The SHA-256 of `bytes`; nothing when it could not be hashed.
std::optional<std::array<uint8_t, 32>> Sha256OfBytes(const std::string& bytes);
// The bytes as lower-case hex, two digits each.
std::string HexOf(const uint8_t* bytes, size_t count);
