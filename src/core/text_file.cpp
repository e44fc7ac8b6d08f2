#include "core/text_file.h"

namespace rs {

TextFile::TextFile(const char* path, Mode mode) {
    const char* how = mode == Mode::Read ? "r" : mode == Mode::Write ? "w" : "a";
#if defined(_MSC_VER)
    // fopen already shares; say so for the compiler that asks.
    if (fopen_s(&file_, path, how) != 0) file_ = nullptr;
#else
    file_ = std::fopen(path, how);
#endif
}

TextFile::~TextFile() {
    close();
}

void TextFile::readLine(std::string& line) {
    line.clear();
    if (file_ == nullptr) return;
    for (int c = std::getc(file_); c != EOF && c != '\n'; c = std::getc(file_))
        line += static_cast<char>(c);
}

void TextFile::write(std::string_view text) {
    if (file_ != nullptr && !text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

bool TextFile::close() {
    if (file_ == nullptr) return false;
    const bool ok = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok && closed;
}

} // namespace rs
