#pragma once
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "transfer/system_authorities.h"
#include "transfer/system_proxy.h"

class CEasyHandle;

// The program's network: libcurl's global state, the way out that the
// user's Windows settings give, the authorities https servers are checked
// against, and the one engine that performs every transfer. Made once by
// the program's entry before any worker starts, and handed to whoever
// transfers.
//
// All transfers run on one thread of the engine's own, through one libcurl
// multi handle, which keeps the connections between transfers, files and
// runs. libcurl does not support a connection cache shared by threads, so
// no other thread ever performs a transfer: a caller hands its easy handle
// over and waits for the result. The handle's callbacks run on the engine's
// thread meanwhile.
class CNetwork {
public:
    // `transfers`: how many transfers may be under way at once (6 of them to
    // one host at most); more wait inside libcurl for a free connection.
    // `proxy`: the settings as Windows keeps them, read once here, unless a
    // test gives its own.
    explicit CNetwork(int transfers, ProxySettings proxy = ReadProxySettings());
    ~CNetwork();  // ends every transfer still under way and the engine
    CNetwork(const CNetwork&) = delete;
    CNetwork& operator=(const CNetwork&) = delete;

    // Performs the transfer set up on `handle` and waits for it; may be
    // called from any thread, by many at once. libcurl's result code (0 for
    // success; CURLE_HTTP_RETURNED_ERROR also for a final answer that is a
    // redirect, whose page is no file).
    int Perform(CEasyHandle& handle);

    // The share that keeps TLS sessions between transfers (a CURLSH); the
    // recipe hands it to every handle.
    void* SessionShare() const { return share; }

    const CSystemProxy& Proxy() const { return proxy; }
    const CSystemAuthorities& Authorities() const { return authorities; }

private:
    struct Job {
        void* easy;
        int code = 0;
        bool finished = false;
    };
    void Run();
    void Finish(Job& job, int code);

    CSystemProxy proxy;
    CSystemAuthorities authorities;
    void* multi = nullptr;
    void* share = nullptr;
    std::mutex shareLocks[8];

    std::mutex lock;
    std::condition_variable finished;
    std::vector<Job*> waiting;        // handed over, not yet in the multi handle
    std::map<void*, Job*> underWay;   // in the multi handle; the engine's thread alone
    bool ending = false;
    std::thread engine;

    friend struct CNetworkLocks;
};
