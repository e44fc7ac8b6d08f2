// Text files through the C library: text mode (CR LF on Windows), shared with other programs,
// and without the weight of the stream library in the DLL.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace rs {

class TextFile {
  public:
    enum class Mode { Read, Write, Append };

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
    // Closes the file; false when anything written did not reach it.
    bool close();

  private:
    std::FILE* file_ = nullptr;
};

} // namespace rs
