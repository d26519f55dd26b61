#include "transfer/transfer_recipe.h"

#include <cstring>

#include <curl/curl.h>

#include "transfer/easy_handle.h"
#include "transfer/network.h"

static_assert(kTransferStopped == CURLE_ABORTED_BY_CALLBACK, "the stop check's code");

namespace {

// A value that cannot end its header line early.
bool FitsOneLine(const std::string& value)
{
    return value.find_first_of("\r\n") == std::string::npos;
}

void AskIfChanged(CEasyHandle& handle, const Validators& validators)
{
    curl_slist* headers = nullptr;
    if (!validators.etag.empty() && FitsOneLine(validators.etag))
        headers = curl_slist_append(headers, ("If-None-Match: " + validators.etag).c_str());
    if (!validators.lastModified.empty() && FitsOneLine(validators.lastModified))
        headers = curl_slist_append(headers, ("If-Modified-Since: " + validators.lastModified).c_str());
    if (!headers)
        return;
    curl_slist_free_all(static_cast<curl_slist*>(handle.headers));
    handle.headers = headers;
    handle.conditional = true;
    curl_easy_setopt(static_cast<CURL*>(handle.Get()), CURLOPT_HTTPHEADER, headers);
}

int StopCheck(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const TransferRequest& request = *static_cast<const TransferRequest*>(data);
    bool stopped = (request.stop && *request.stop) || (request.cancel && *request.cancel);
    return stopped ? 1 : 0;
}

}  // namespace

void ApplyTransferRecipe(CEasyHandle& handle, const TransferRequest& request, const CNetwork& network)
{
    CURL* curl = static_cast<CURL*>(handle.Get());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, request.write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, request.target);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.totalSeconds);
    // The write callback never runs while a server is silent; this check does.
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopCheck);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<TransferRequest*>(&request));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Under Wine each receive is a trip through the server: libcurl's default
    // of 16 KB made a download four times slower, and the curl tool's 100 KB
    // still cost four trips for every 84 KB of a fast line.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, request.failOnHttpError ? 1L : 0L);
    // Hosts move files and send players on to https: a redirect is followed,
    // its own page never written, to http or https only, never from https
    // down to http, and a loop ends at the tenth.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    bool secure = _strnicmp(request.url.c_str(), "https:", 6) == 0;
    // The way out that Windows knows for this user; without one, libcurl's
    // own environment variables. Asked here, on the caller's thread: a PAC
    // file may take seconds, and the engine's thread never waits.
    if (std::optional<std::string> proxy = network.Proxy().For(request.url, request.stop))
        curl_easy_setopt(curl, CURLOPT_PROXY, proxy->c_str());
    // A fresh handle each attempt; its connection and TLS session are the
    // network's, kept from earlier transfers.
    if (void* share = network.SessionShare())
        curl_easy_setopt(curl, CURLOPT_SHARE, share);
    // Certificates are checked; a revocation server that cannot be reached
    // does not fail every download.
    curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_REVOKE_BEST_EFFORT));
    // Given authorities make libcurl check the chain itself, which under
    // Wine nobody else does (an empty list trusts nothing): refused, https
    // would go unchecked, so it does not go at all, not even by a redirect.
    const std::string* authorities =
        request.certificateAuthority ? request.certificateAuthority : network.Authorities().Get();
    int refused = CURLE_OK;
    if (authorities) {
        curl_blob blob = {const_cast<char*>(authorities->data()), authorities->size(), CURL_BLOB_COPY};
        refused = static_cast<int>(curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob));
    }
    if (refused != CURLE_OK && secure)
        handle.refusedOption = refused;
    const char* redirects = secure ? "https" : refused != CURLE_OK ? "http" : "http,https";
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirects);
    if (request.maxFileSize)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxFileSize));
    if (request.ifChanged)
        AskIfChanged(handle, *request.ifChanged);
}

Validators AnswerValidators(CEasyHandle& handle)
{
    Validators validators;
    CURL* curl = static_cast<CURL*>(handle.Get());
    curl_header* header = nullptr;
    // Of the last answer, after any redirect.
    if (curl && curl_easy_header(curl, "ETag", 0, CURLH_HEADER, -1, &header) == CURLHE_OK)
        validators.etag = header->value;
    if (curl && curl_easy_header(curl, "Last-Modified", 0, CURLH_HEADER, -1, &header) == CURLHE_OK)
        validators.lastModified = header->value;
    return validators;
}

bool AnsweredNotModified(CEasyHandle& handle)
{
    long status = 0;
    CURL* curl = static_cast<CURL*>(handle.Get());
    return handle.conditional && curl && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
           status == 304;
}

int TransferOnce(CNetwork& network, const std::string& url, WriteCallback write, void* target, const StopRequest& stop)
{
    TransferRequest request;
    request.url = url;
    request.write = write;
    request.target = target;
    request.stop = &stop;
    CEasyHandle transfer;
    ApplyTransferRecipe(transfer, request, network);
    return network.Perform(transfer);
}
