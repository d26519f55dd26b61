/*
 * Downloads the catalogue and its signature from a chosen mirror. Each fetch fills a transfer
 * request with the mirror's stall and total time limits and a size cap, sets up a fresh easy
 * handle through the transfer recipe, and blocks in the network's engine until libcurl's code
 * returns. The catalogue fetch keeps error pages and logs how it went; the signature fetch fails
 * on them.
 */
#include "transfer/catalogue_fetch.h"

#include <cstdio>

#include "core/build_config.h"
#include "core/log.h"
#include "transfer/easy_handle.h"
#include "transfer/network.h"
#include "transfer/text_download.h"
#include "transfer/transfer_recipe.h"

namespace {

// One text from a mirror, under the mirror's limits.
int FetchMirrorText(CNetwork& network, const CatalogueMirrors& mirrors, const std::string& url, size_t limit,
                    bool failOnHttpError, std::string& text, const StopRequest& stop)
{
    text.clear();
    // The target carries `limit` to WriteToText, the cap on the text.
    TextTarget target = {text, limit};
    TransferRequest request;
    request.url = url;
    request.write = WriteToText;
    request.target = &target;
    request.stallSeconds = mirrors.stallSeconds;
    request.totalSeconds = mirrors.totalSeconds;
    request.stop = &stop;
    request.failOnHttpError = failOnHttpError;
    request.certificateAuthority = mirrors.certificateAuthority;
    CEasyHandle transfer;
    ApplyTransferRecipe(transfer, request, network);
    return network.Perform(transfer);
}

}  // namespace

CatalogueMirrors BuiltInMirrors()
{
    CatalogueMirrors mirrors;
    for (int i = 0; i < kMirrorCount; ++i)
        mirrors.urls[i] = kBuiltInMirrors[i];
    mirrors.publicKey = kReleaseKey;
    return mirrors;
}

int FetchCatalogue(CNetwork& network, const CatalogueMirrors& mirrors, int index, std::string& text, const StopRequest& stop)
{
    // The index is logged as given, so the first mirror shows as (0/3).
    int code = FetchMirrorText(network, mirrors, mirrors.urls[index], kMaxCatalogueBytes, false, text, stop);
    if (code != 0)
        theLog.WriteFormatted("Config file downloading error: %i (%i/%i)", code, index, kMirrorCount);
    else
        theLog.WriteFormatted("Config file downloaded ! (%i/%i)", index, kMirrorCount);
    return code;
}

int FetchCatalogueSignature(CNetwork& network, const CatalogueMirrors& mirrors, int index, std::string& signature,
                            const StopRequest& stop)
{
    // An error page is no signature, and would only fail to verify.
    return FetchMirrorText(network, mirrors, mirrors.urls[index] + ".sig", kMaxCatalogueSignatureBytes, true,
                           signature, stop);
}
