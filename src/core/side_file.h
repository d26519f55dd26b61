#pragma once
#include <cstdio>
#include <string>

#include "core/file_system.h"

// A file written beside its target under a name of its own, which takes the
// target's place only once it is whole: until then whatever the target
// holds stays as it was, and a run cut short leaves no half file in its
// place. It is created exclusively and shared with nobody, so two instances
// never write into one file; a name held by another is never opened: the
// next numbered name is used. One that nobody holds is a dead run's, and is
// removed first.
class CSideFile {
public:
    CSideFile() = default;
    ~CSideFile();  // removes the side file unless it took the target's place
    CSideFile(const CSideFile&) = delete;
    CSideFile& operator=(const CSideFile&) = delete;

    // Creates the side file of `target`: `target` + `suffix`, or, when that
    // name is taken, `target` + ".1" + `suffix` and so on. False when none
    // could be made; GetLastError tells why.
    bool Create(const std::string& target, const char* suffix, unsigned long attributes = 0x80);
    void* Handle() const { return handle.get(); }
    const std::string& Path() const { return path; }
    // A buffered stream over the side file, made at the first call (binary,
    // or with `text` CR LF line ends) and closed with it.
    FILE* Stream(bool text = false);
    // Drops what was written, for a start from the first byte.
    bool Empty();
    // Closes the side file and moves it to the target: over an existing one
    // with `replace` (never over a read-only one, which Windows would refuse
    // and Wine run as root would not), else only where there is none. False,
    // with the side file removed, when the target did not take its bytes.
    bool Place(bool replace, bool writeThrough = false);
    // Place, over an existing file, at `destination` instead of the target
    // it was made for: a file staged elsewhere on the same disk reaches its
    // place by one rename.
    bool PlaceAt(const std::string& destination);
    // Closes and removes the side file.
    void Discard();
    // Closes the side file so that others may read it; it stays where it is
    // until placed or discarded. False when what was buffered could not be
    // written.
    bool Close();

private:
    std::string target;
    std::string path;
    CFileHandle handle;
    FILE* stream = nullptr;
};
