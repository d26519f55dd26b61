/*
 * Bodies of the owner types' release calls that need the registry, certificate, WinHTTP or CNG
 * headers; each hands its handle to the matching Windows function.
 */
#include "core/scoped_win.h"

#include <bcrypt.h>
#include <wincrypt.h>
#include <winhttp.h>

void RegKeyCloser::operator()(HKEY key) const
{
    RegCloseKey(key);
}

void CertStoreCloser::operator()(void* store) const
{
    CertCloseStore(store, 0);
}

void WinHttpCloser::operator()(void* handle) const
{
    WinHttpCloseHandle(handle);
}

void AlgorithmCloser::operator()(void* algorithm) const
{
    BCryptCloseAlgorithmProvider(algorithm, 0);
}

void KeyDestroyer::operator()(void* key) const
{
    BCryptDestroyKey(key);
}

void HashDestroyer::operator()(void* hash) const
{
    BCryptDestroyHash(hash);
}
