/*
 * Checks signature verification of release files and catalogues against fixture files made at
 * build time. A release file is checked twice, through the open handle a verified release holds
 * and as bytes in memory, and both results must agree. A catalogue's verdict combines its
 * signature with the number it carries and the newest number already taken. Apart from the valid
 * cases, each case changes one thing from the valid inputs, so that one change decides its
 * outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "support/test_folder.h"
#include "catalogue/catalogue.h"
#include "update/release_signature.h"
#include "update/signed_catalogue.h"
#include "update/verified_release.h"

namespace {

// Made at build time by make_signing_fixtures.sh.
std::string Signing(const std::string& name)
{
    // Fixtures are read from the signing folder beside the test executable, whatever the current
    // folder is.
    return ReadWholeFile(BesideThisProgram("signing\\" + name));
}

// The file as the update holds it while it is checked.
CFileHandle Held(const std::string& path)
{
    CVerifiedRelease release;
    release.Open(path.c_str());
    // The handle is moved out so that it stays open after the release object is destroyed on
    // return.
    return std::move(release.file);
}

std::string Flipped(std::string bytes, size_t at)
{
    // Flipping the lowest bit changes the byte whatever its value, so the copy differs from the
    // original at exactly that one position.
    bytes[at] ^= 0x01;
    return bytes;
}

TEST(ReleaseSignature, OnlyTheKeysSignatureOverTheVeryFileVerifies)
{
    CTestFolder folder;
    const std::string release = Signing("release.bin");  // hashed in four pieces
    const std::string signature = Signing("release.bin.sig");
    const std::string key = Signing("release.pub.pem");
    // The size is asserted so that offset 1000 and the last byte fall at opposite ends of a known
    // file.
    ASSERT_EQ(release.size(), 200000u);
    struct Case {
        const char* what;
        std::string file;
        std::string signature;
        std::string key;
        // Only the key's own signature verifies, in either of the two fixture encodings; every
        // other case must fail.
        bool verifies;
    } cases[] = {
        {"the key's signature", release, signature, key, true},
        {"an r or s of fewer than 32 bytes", release, Signing("short.sig"), key, true},
        {"a byte flipped in the first piece", Flipped(release, 1000), signature, key, false},
        {"the last byte flipped", Flipped(release, release.size() - 1), signature, key, false},
        {"a byte more", release + '\0', signature, key, false},
        {"a byte less", release.substr(0, release.size() - 1), signature, key, false},
        {"another key's signature", release, Signing("other.sig"), key, false},
        {"checked with another key", release, signature, Signing("other.pub.pem"), false},
        {"a truncated signature", release, signature.substr(0, signature.size() - 1), key, false},
        {"a flipped byte in the signature", release, Flipped(signature, signature.size() - 1), key, false},
        {"garbage for a signature", release, SomeBytes(71, 1), key, false},
        {"an empty signature", release, "", key, false},
        {"a key of another curve", release, signature, Signing("p384.pub.pem"), false},
        {"a key that is no PEM", release, signature, "-----BEGIN PUBLIC KEY-----\nnone\n", false},
        {"no key", release, signature, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWholeFile("tmp.exe", c.file);

        // Each case's bytes are written to tmp.exe and verified through the held handle.
        EXPECT_EQ(SignatureMatches(Held(folder.File("tmp.exe")), c.signature, c.key), c.verifies);
        // The same bytes held in memory, as a catalogue is.
        EXPECT_EQ(SignatureMatches(c.file, c.signature, c.key), c.verifies);
    }
    // Opening a missing file still yields a handle object, and checking it must return false.
    EXPECT_FALSE(SignatureMatches(Held(folder.File("missing.exe")), signature, key));
}

// The catalogues made by make_signing_fixtures.sh, each signed with the
// release key: one of "; signed 1000", one without the line.
TEST(SignedCatalogue, TheKeysSignatureAndANumberNotBelowTheNewestTakenAreBelieved)
{
    const std::string stamped = Signing("stamped.txt");
    const std::string signature = Signing("stamped.txt.sig");
    const std::string key = Signing("release.pub.pem");
    // Pins the fixture's stamp line, in CR LF form, right after the message block, since the cases
    // below depend on that text.
    ASSERT_NE(stamped.find("</message>\r\n; signed 1000\r\n"), std::string::npos);
    struct Case {
        const char* what;
        std::string text;
        std::string signature;
        // The highest number taken before; a catalogue whose own number is lower is judged Older.
        uint64_t newestBelieved;
        CatalogueTrust trust;
        // The number the verdict reports. It is 1000 whenever the signature verifies and the stamp
        // is present, and 0 in each signature-failure or missing-stamp case.
        uint64_t stamp;
    } cases[] = {
        {"signed, nothing taken before", stamped, signature, 0, CatalogueTrust::Believed, 1000},
        {"signed, the same again", stamped, signature, 1000, CatalogueTrust::Believed, 1000},
        {"signed, older than one taken", stamped, signature, 1001, CatalogueTrust::Older, 1000},
        {"a byte changed", Flipped(stamped, stamped.size() - 3), signature, 0, CatalogueTrust::SignatureFails, 0},
        {"served with LF for CR LF", [&] {
             std::string lf = stamped;
             // Removing every CR gives the same text with LF endings; because the signature covers
             // the exact bytes, it fails.
             lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
             return lf;
         }(), signature, 0, CatalogueTrust::SignatureFails, 0},
        {"another key's signature", stamped, Signing("stamped.other.sig"), 0, CatalogueTrust::SignatureFails, 0},
        {"no signature", stamped, "", 0, CatalogueTrust::SignatureFails, 0},
        {"signed without its number", Signing("unstamped.txt"), Signing("unstamped.txt.sig"), 0,
         CatalogueTrust::StampMissing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An equal number is still believed (1000 against 1000 taken), while 1001 already taken
        // makes the same catalogue Older.
        CatalogueVerdict verdict = JudgeSignedCatalogue(CCatalogue(c.text), c.signature, key, c.newestBelieved);
        EXPECT_EQ(verdict.trust, c.trust);
        EXPECT_EQ(verdict.stamp, c.stamp);
    }
}

}  // namespace
