/*
 * Judges a catalogue in a fixed order: first the signature over its text, then its signed stamp,
 * then that stamp against the newest one believed. The verdict stays SignatureFails unless the
 * signature holds.
 */
#include "update/signed_catalogue.h"

#include <optional>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_header.h"
#include "update/release_signature.h"

CatalogueVerdict JudgeSignedCatalogue(const CCatalogue& catalogue, const std::string& signature,
                                      const std::string& publicKeyPem, uint64_t newestBelieved)
{
    CatalogueVerdict verdict;
    if (!SignatureMatches(catalogue.Text(), signature, publicKeyPem))
        return verdict;
    std::optional<uint64_t> stamp = ReadSignedStamp(catalogue);
    if (!stamp) {
        verdict.trust = CatalogueTrust::StampMissing;
        return verdict;
    }
    verdict.stamp = *stamp;
    // An equal stamp counts as Believed: with newestBelieved 5, a stamp of 5 is Believed and 4 is
    // Older.
    verdict.trust = *stamp < newestBelieved ? CatalogueTrust::Older : CatalogueTrust::Believed;
    return verdict;
}
