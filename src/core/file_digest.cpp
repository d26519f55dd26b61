/*
 * Computes SHA-256 digests with the Windows CNG (BCrypt) API and formats bytes as hex. Sha256Of
 * opens the SHA-256 provider and a hash object, each held by a scoped owner so that every early
 * return closes them. It then lets the caller's feed push data into the hash and finishes into 32
 * bytes; any failing step gives nothing. Sha256OfFile feeds a file in 64 KiB pieces, and
 * Sha256OfBytes feeds a whole string in one call.
 */
#include "core/file_digest.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

#include "core/scoped_win.h"

namespace {

// The file is hashed a piece at a time: a large file is never held whole.
constexpr DWORD kPieceBytes = 64 * 1024;

// Feeds what `feed` gives (false: it could not) into one SHA-256.
template <typename Feed>
std::optional<std::array<uint8_t, 32>> Sha256Of(Feed feed)
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return std::nullopt;
    CAlgorithmHandle sha256(algorithm);
    BCRYPT_HASH_HANDLE hashHandle = nullptr;
    if (!BCRYPT_SUCCESS(BCryptCreateHash(sha256.get(), &hashHandle, nullptr, 0, nullptr, 0, 0)))
        return std::nullopt;
    CHashHandle hash(hashHandle);
    if (!feed(hash.get()))
        return std::nullopt;
    std::array<uint8_t, 32> digest;
    if (!BCRYPT_SUCCESS(BCryptFinishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0)))
        return std::nullopt;
    return digest;
}

}  // namespace

std::optional<std::array<uint8_t, 32>> Sha256OfFile(void* handle)
{
    if (!handle)
        return std::nullopt;
    // Rewinds to byte 0 first, so the digest covers the whole file wherever the handle stood. A
    // read of zero bytes ends the loop, and a failed read gives nothing rather than the digest of
    // part of the file.
    return Sha256Of([handle](BCRYPT_HASH_HANDLE hash) {
        LARGE_INTEGER start = {};
        if (!SetFilePointerEx(handle, start, nullptr, FILE_BEGIN))
            return false;
        std::vector<BYTE> piece(kPieceBytes);
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(handle, piece.data(), kPieceBytes, &got, nullptr))
                return false;
            if (got == 0)
                return true;
            if (!BCRYPT_SUCCESS(BCryptHashData(hash, piece.data(), got, 0)))
                return false;
        }
    });
}

std::optional<std::array<uint8_t, 32>> Sha256OfBytes(const std::string& bytes)
{
    return Sha256Of([&bytes](BCRYPT_HASH_HANDLE hash) {
        // BCryptHashData takes a non-const pointer, but it only reads the input.
        auto data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
        return BCRYPT_SUCCESS(BCryptHashData(hash, data, static_cast<ULONG>(bytes.size()), 0));
    });
}

std::string HexOf(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * count);
    for (size_t i = 0; i < count; ++i) {
        // The high nibble comes first: the byte 0xA3 gives "a3".
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0x0F];
    }
    return hex;
}
