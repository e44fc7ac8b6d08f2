/*
 * Wraps a C stream whose write errors are gathered by the stream and reported at flush or close.
 * On top of it, a replacement writes a second file and moves it over the first at commit.
 */
#include "core/text_file.h"

#include "core/platform.h"

namespace rs {

TextFile::TextFile(const char* path, Mode mode) {
    if (mode == Mode::CreateNew) {
        file_ = platform::createNewFile(path);
        return;
    }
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
    // c stays an int so that a byte of 0xFF is not mistaken for EOF.
    for (int c = std::getc(file_); c != EOF && c != '\n'; c = std::getc(file_))
        line += static_cast<char>(c);
}

void TextFile::write(std::string_view text) {
    if (file_ != nullptr && !text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

bool TextFile::flushToDisk() {
    return file_ != nullptr && std::ferror(file_) == 0 && platform::flushToDisk(file_);
}

bool TextFile::close() {
    if (file_ == nullptr) return false;
    // Asked before fclose, after which the stream may not be touched.
    const bool ok = std::ferror(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    // Makes the destructor's own close do nothing after an explicit one.
    file_ = nullptr;
    return ok && closed;
}

TextFileReplacement::TextFileReplacement(const std::string& path)
    : path_(path), newPath_(newPathOf(path)), file_(newPath_.c_str(), TextFile::Mode::CreateNew),
      pending_(file_.isOpen()) {}

TextFileReplacement::~TextFileReplacement() {
    discard();
}

bool TextFileReplacement::commit() {
    if (!pending_) return false;
    // Closed first: Windows moves no file that is still open.
    const bool written = file_.flushToDisk();
    // close stands first in the test so that it runs even when the flush failed.
    if (!file_.close() || !written || !platform::replaceFile(newPath_.c_str(), path_.c_str())) {
        discard();
        return false;
    }
    pending_ = false;
    return true;
}

void TextFileReplacement::discard() {
    // False too when the new file could not be made: whatever holds that name is then not ours to
    // remove.
    if (!pending_) return;
    file_.close();
    std::remove(newPath_.c_str());
    pending_ = false;
}

} // namespace rs
