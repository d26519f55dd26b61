/*
 * Owns a libcurl easy handle and its header list, freeing both together.
 */
#include "transfer/easy_handle.h"

#include <curl/curl.h>

CEasyHandle::CEasyHandle() : handle(curl_easy_init()) {}

CEasyHandle::~CEasyHandle()
{
    curl_easy_cleanup(static_cast<CURL*>(handle));
    curl_slist_free_all(static_cast<curl_slist*>(headers));
}
