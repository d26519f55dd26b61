#pragma once

// One libcurl easy handle, released with its owner. Only transfer/ looks
// inside; everyone else just holds it.
class CEasyHandle {
public:
    CEasyHandle();
    ~CEasyHandle();
    CEasyHandle(const CEasyHandle&) = delete;
    CEasyHandle& operator=(const CEasyHandle&) = delete;

    // The CURL pointer; null when libcurl could not make a handle.
    void* Get() const { return handle; }

    // libcurl's code of an option that the transfer cannot go without and
    // that libcurl refused; the transfer then fails with it, unrun.
    int refusedOption = 0;
    // The request asks whether the file changed: "not modified" is then an
    // answer, not a redirect that went nowhere.
    bool conditional = false;
    // Headers of the request, a curl_slist kept as long as the handle.
    void* headers = nullptr;

private:
    void* handle;
};
