/*
 * Checks an ECDSA P-256 signature over a SHA-256 digest with crypt32 and CNG. The PEM key is
 * decoded to its public point and the DER signature to r and s. Both are laid out in the fixed
 * 64-byte form CNG takes, and the point is imported as an ECC public blob before
 * BCryptVerifySignature runs. The two public overloads differ only in where the digest comes from,
 * and any failed step gives false.
 */
#include "update/release_signature.h"

#include <windows.h>
#include <bcrypt.h>
#include <wincrypt.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "core/file_digest.h"
#include "core/file_system.h"
#include "core/scoped_win.h"

namespace {

// P-256 coordinates and the signature values r and s take 32 bytes each, so Coordinates holds two
// of them back to back.
constexpr ULONG kCoordinateBytes = 32;
constexpr ULONG kDigestBytes = 32;

using Coordinates = std::array<BYTE, 2 * kCoordinateBytes>;

// With CRYPT_DECODE_ALLOC_FLAG and no decode parameters, crypt32 allocates the result itself with
// LocalAlloc. A decode failure gives an empty holder.
template <typename T>
CLocalMemory<T> Decode(LPCSTR type, const BYTE* data, size_t size)
{
    void* decoded = nullptr;
    DWORD decodedSize = 0;
    if (!CryptDecodeObjectEx(X509_ASN_ENCODING, type, data, static_cast<DWORD>(size), CRYPT_DECODE_ALLOC_FLAG,
                             nullptr, &decoded, &decodedSize))
        return nullptr;
    return CLocalMemory<T>(static_cast<T*>(decoded));
}

CAlgorithmHandle OpenAlgorithm(LPCWSTR name)
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, name, nullptr, 0)))
        return nullptr;
    return CAlgorithmHandle(algorithm);
}

// X then Y of the public point of a P-256 key; nothing for any other key.
std::optional<Coordinates> PublicPoint(const std::string& pem)
{
    // The first call has no buffer and only reports in `size` how many bytes the DER needs.
    DWORD size = 0;
    if (pem.empty() || !CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                                             nullptr, &size, nullptr, nullptr))
        return std::nullopt;
    std::vector<BYTE> der(size);
    // The second call sets `size` to the bytes actually written, and only that many are decoded.
    if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER, der.data(),
                              &size, nullptr, nullptr))
        return std::nullopt;
    auto info = Decode<CERT_PUBLIC_KEY_INFO>(X509_PUBLIC_KEY_INFO, der.data(), size);
    // The curve is carried in the algorithm parameters as its own DER object identifier, so it
    // needs a second decode.
    if (!info || std::strcmp(info->Algorithm.pszObjId, szOID_ECC_PUBLIC_KEY) != 0)
        return std::nullopt;
    const CRYPT_OBJID_BLOB& parameters = info->Algorithm.Parameters;
    auto curve = Decode<LPSTR>(X509_OBJECT_IDENTIFIER, parameters.pbData, parameters.cbData);
    if (!curve || std::strcmp(*curve, szOID_ECC_CURVE_P256) != 0)
        return std::nullopt;
    // Uncompressed: 0x04, X, Y.
    const CRYPT_BIT_BLOB& point = info->PublicKey;
    Coordinates coordinates;
    // The point must be exactly 65 bytes: 1 + 64. A compressed 33-byte point is refused.
    if (point.cbData != 1 + coordinates.size() || point.cUnusedBits != 0 || point.pbData[0] != 0x04)
        return std::nullopt;
    std::copy(point.pbData + 1, point.pbData + point.cbData, coordinates.begin());
    return coordinates;
}

// r then s, each of 32 bytes with the most significant first, as CNG takes
// them; nothing for what is no P-256 signature.
std::optional<Coordinates> RawSignature(const std::string& der)
{
    auto decoded = Decode<CERT_ECC_SIGNATURE>(X509_ECC_SIGNATURE, reinterpret_cast<const BYTE*>(der.data()),
                                              der.size());
    if (!decoded)
        return std::nullopt;
    // Zeroed so that a value shorter than 32 bytes keeps leading zeros.
    Coordinates raw = {};
    const CRYPT_UINT_BLOB* parts[] = {&decoded->r, &decoded->s};
    for (size_t i = 0; i < 2; ++i) {
        const CRYPT_UINT_BLOB& part = *parts[i];
        if (part.cbData > kCoordinateBytes)
            return std::nullopt;
        // crypt32 gives the least significant byte first, without leading zeros.
        auto end = raw.begin() + (i + 1) * kCoordinateBytes;
        // For example, an r of 31 bytes is reversed into raw[1..31] and raw[0] stays 0. For s,
        // `end` is raw.begin()+64, so a 32-byte s fills raw[32..63].
        std::reverse_copy(part.pbData, part.pbData + part.cbData, end - part.cbData);
    }
    return raw;
}

// The P-256 check itself, over a SHA-256 already made.
bool DigestSigned(const std::optional<std::array<uint8_t, kDigestBytes>>& digest, const std::string& signature,
                  const std::string& publicKeyPem)
{
    std::optional<Coordinates> point = PublicPoint(publicKeyPem);
    std::optional<Coordinates> raw = RawSignature(signature);
    // Both inputs are parsed before the digest is checked. A missing key point, signature or
    // digest gives false.
    if (!point || !raw || !digest)
        return false;
    CAlgorithmHandle ecdsa = OpenAlgorithm(BCRYPT_ECDSA_P256_ALGORITHM);
    if (!ecdsa)
        return false;

    // The blob is the header followed at once by X and Y, the layout BCRYPT_ECCPUBLIC_BLOB
    // expects.
    std::vector<BYTE> blob(sizeof(BCRYPT_ECCKEY_BLOB));
    BCRYPT_ECCKEY_BLOB header = {BCRYPT_ECDSA_PUBLIC_P256_MAGIC, kCoordinateBytes};
    std::memcpy(blob.data(), &header, sizeof header);
    blob.insert(blob.end(), point->begin(), point->end());
    BCRYPT_KEY_HANDLE keyHandle = nullptr;
    if (!BCRYPT_SUCCESS(BCryptImportKeyPair(ecdsa.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &keyHandle, blob.data(),
                                            static_cast<ULONG>(blob.size()), 0)))
        return false;
    // The handle is wrapped only after a successful import, so a failed import leaves nothing to
    // release.
    CKeyHandle key(keyHandle);
    // The const_cast only meets the API's non-const pointer type. No padding information is passed
    // for ECDSA.
    return BCRYPT_SUCCESS(BCryptVerifySignature(key.get(), nullptr, const_cast<PUCHAR>(digest->data()), kDigestBytes,
                                                raw->data(), static_cast<ULONG>(raw->size()), 0));
}

}  // namespace

bool SignatureMatches(const CFileHandle& file, const std::string& signature, const std::string& publicKeyPem)
{
    return DigestSigned(Sha256OfFile(file.get()), signature, publicKeyPem);
}

bool SignatureMatches(const std::string& bytes, const std::string& signature, const std::string& publicKeyPem)
{
    return DigestSigned(Sha256OfBytes(bytes), signature, publicKeyPem);
}
