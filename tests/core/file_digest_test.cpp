// The SHA-256 of a file against the standard's own test vectors.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/file_digest.h"
#include "core/file_system.h"
#include "support/test_folder.h"

namespace {

TEST(FileDigest, HashesTheWholeFileFromItsFirstByte)
{
    CTestFolder folder;
    const struct {
        std::string content;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // More than one piece is read.
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        WriteWholeFile("file", c.content);
        CFileHandle file = OpenForReading("file", ReadPattern::straightThrough);
        ASSERT_TRUE(file);
        // Whatever was read before does not count.
        char first = 0;
        DWORD got = 0;
        // One byte is consumed before hashing, so the digest matches only if Sha256OfFile reads
        // from the start of the file and not from the handle's current position.
        ReadFile(file.get(), &first, 1, &got, nullptr);
        std::optional<std::array<uint8_t, 32>> digest = Sha256OfFile(file.get());
        ASSERT_TRUE(digest) << c.content.size();
        EXPECT_EQ(HexOf(digest->data(), digest->size()), c.digest) << c.content.size();
    }
    // A null handle yields an empty optional instead of a digest.
    EXPECT_FALSE(Sha256OfFile(nullptr));
}

TEST(FileDigest, HexIsLowerCaseTwoDigitsAByte)
{
    const uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    // Each byte gives exactly two lower-case digits, so 0x0f is "0f", and a length of 0 gives an
    // empty string.
    EXPECT_EQ(HexOf(bytes, sizeof bytes), "000fa0ff");
    EXPECT_EQ(HexOf(bytes, 0), "");
}

}  // namespace
