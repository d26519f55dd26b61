#pragma once
#include <memory>
#include <type_traits>
#include <windows.h>
#include <unknwn.h>

// One owner type for each kind of Windows handle the program releases: the
// handle goes with its owner, on every way out. Null stands for none.

struct RegKeyCloser {
    void operator()(HKEY key) const;
};
using CRegKey = std::unique_ptr<HKEY__, RegKeyCloser>;

struct CertStoreCloser {
    void operator()(void* store) const;  // an HCERTSTORE
};
using CCertStore = std::unique_ptr<void, CertStoreCloser>;

struct WinHttpCloser {
    void operator()(void* handle) const;  // an HINTERNET of WinHTTP
};
using CWinHttpHandle = std::unique_ptr<void, WinHttpCloser>;

// Memory that Windows handed out with GlobalAlloc (WinHTTP's proxy texts).
struct GlobalFreer {
    void operator()(void* memory) const { GlobalFree(memory); }
};
using CGlobalMemory = std::unique_ptr<void, GlobalFreer>;

// Memory that Windows handed out with LocalAlloc (CryptDecodeObjectEx's).
struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};

struct GdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
// A font, brush or bitmap of the program's own.
template <typename Handle>
using CGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

struct KernelHandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};
// A process or thread handle.
using CKernelHandle = std::unique_ptr<void, KernelHandleCloser>;

// The CNG handles of a signature check.
struct AlgorithmCloser {
    void operator()(void* algorithm) const;
};
using CAlgorithmHandle = std::unique_ptr<void, AlgorithmCloser>;
struct KeyDestroyer {
    void operator()(void* key) const;
};
using CKeyHandle = std::unique_ptr<void, KeyDestroyer>;
struct HashDestroyer {
    void operator()(void* hash) const;
};
using CHashHandle = std::unique_ptr<void, HashDestroyer>;

// A COM interface pointer, released with its owner.
struct ComReleaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using CComPtr = std::unique_ptr<Interface, ComReleaser>;
