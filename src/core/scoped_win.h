#pragma once
#include <memory>
#include <type_traits>
#include <windows.h>
#include <objbase.h>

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
template <typename T>
using CLocalMemory = std::unique_ptr<T, LocalFreer>;

// Memory that COM's task allocator handed out (the shell's item lists).
struct CoTaskMemFreer {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};
template <typename T>
using CCoTaskMemory = std::unique_ptr<T, CoTaskMemFreer>;

struct GdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
// A font, brush or bitmap of the program's own.
template <typename Handle>
using CGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

// A program or library loaded with LoadLibrary.
struct LibraryFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using CLibraryModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer>;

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
// A new in-process object of the class `id` seen through `Interface`; null
// when it cannot be made (COM must be started on this thread).
template <typename Interface>
CComPtr<Interface> CreateComObject(REFCLSID id)
{
    Interface* made = nullptr;
    if (FAILED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made))))
        return nullptr;
    return CComPtr<Interface>(made);
}
// The same object seen through another interface; null when it has none.
template <typename Interface>
CComPtr<Interface> QueryComInterface(IUnknown* object)
{
    Interface* found = nullptr;
    if (FAILED(object->QueryInterface(IID_PPV_ARGS(&found))))
        return nullptr;
    return CComPtr<Interface>(found);
}
