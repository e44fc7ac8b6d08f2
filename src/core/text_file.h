// Text files through the C library: text mode (CR LF on Windows), shared with other programs,
// and without the weight of the stream library in the DLL.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace rs {

class TextFile {
  public:
    // CreateNew: a file made new and exclusively (platform::createNewFile).
    enum class Mode { Read, Write, Append, CreateNew };

    TextFile(const char* path, Mode mode);
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    bool atEnd() const { return file_ == nullptr || std::feof(file_) != 0; }
    bool failed() const { return file_ == nullptr || std::ferror(file_) != 0; }
    // Reads up to, and without, the next line feed; at the end of the file whatever remains.
    void readLine(std::string& line);
    void write(std::string_view text);
    // Pushes everything written so far through to the disk; false when it did not get there.
    bool flushToDisk();
    // Closes the file; false when anything written did not reach it.
    bool close();

  private:
    std::FILE* file_ = nullptr;
};

// A whole new content for a file, written beside it (its path + ".tmp", made new: a stale one,
// or a link left under that name, is removed first) and put in its place only once complete and
// on disk, so that a crash, a full disk or a failed write leaves the old file as it was. A
// replacement not committed is thrown away.
class TextFileReplacement {
  public:
    explicit TextFileReplacement(const std::string& path);
    ~TextFileReplacement();
    TextFileReplacement(const TextFileReplacement&) = delete;
    TextFileReplacement& operator=(const TextFileReplacement&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    void write(std::string_view text) { file_.write(text); }
    // False when anything failed: the old file is then untouched and the new one removed.
    bool commit();

    static std::string newPathOf(const std::string& path) { return path + ".tmp"; }

  private:
    void discard();

    std::string path_;
    std::string newPath_;
    TextFile file_;
    bool pending_; // the new file exists and is not in place yet
};

} // namespace rs
