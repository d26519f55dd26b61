#pragma once
#include <mutex>
#include <string>

// The certificates of the Windows trust store ("ROOT") as PEM text, one
// after another; empty when the store holds none or does not open.
std::string TrustStoreAuthorities();

// What libcurl checks an https server against when no request names an
// authority. Under Wine (known by its export or its registry key), whose
// Schannel leaves the chain unchecked, the trust store's (Wine fills it from
// the host's trusted authorities; empty, which trusts nothing, when it
// cannot be read); none on Windows, whose Schannel checks on its own and
// fetches a missing root on demand.
class CSystemAuthorities {
public:
    CSystemAuthorities();

    // Null on Windows. Under Wine the store's few hundred KB, read by the
    // first https transfer, on whichever thread, and kept: reading them
    // takes longer than the window takes to appear.
    const std::string* Get() const;

private:
    bool underWine;
    mutable std::once_flag read;
    mutable std::string authorities;
};
