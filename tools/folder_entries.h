// What a data folder holds besides plain files: FIFOs, sockets and devices, links to nothing, and
// folders under the name of a file the plug-in reads. The tools copy and read only plain files
// (and links to them): these are reported instead, never thrown over.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tool {

struct OddEntry {
    std::string name; // "TutorialFlags.dat"
    std::string what; // "a folder", "a FIFO", "a link to nothing", ...
};

// The folder's odd entries in name order; an entry that cannot be looked at is one too.
std::vector<OddEntry> oddEntries(const std::filesystem::path& folder);
// The files the plug-in reads from the folder, in the order it reads them.
const std::vector<std::string>& dataFileNames();
// Why the plug-in cannot use the entry, and what follows, in words ("a FIFO, not a file: ...").
std::string oddEntryMessage(const OddEntry& entry);
// True when the path names a folder; never throws.
bool isFolder(const std::filesystem::path& path);

} // namespace tool
