#pragma once
#include <cstdint>
#include <string>

class CCatalogue;

// What a keyed build makes of a catalogue and the signature its mirror
// published beside it.
enum class CatalogueTrust {
    Believed,
    SignatureFails,  // no signature of the key over these bytes
    StampMissing,    // signed, but without its "; signed N" line
    Older,           // signed before one already believed
};

struct CatalogueVerdict {
    CatalogueTrust trust = CatalogueTrust::SignatureFails;
    uint64_t stamp = 0;  // its "; signed N", once the signature holds
};

// Judges `catalogue` (its bytes as served) by `signature` (DER, as
// `openssl dgst -sha256 -sign` writes it) and `publicKeyPem`, and its
// "; signed N" against `newestBelieved`, the largest one taken so far; an
// equal N is the same catalogue again.
CatalogueVerdict JudgeSignedCatalogue(const CCatalogue& catalogue, const std::string& signature,
                                      const std::string& publicKeyPem, uint64_t newestBelieved);
