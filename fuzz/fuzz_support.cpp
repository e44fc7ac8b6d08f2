/*
 * Gives the fuzz targets a folder to run in, a loud way to fail, and second implementations of the
 * parsing rules to compare results with. A target enters the folder through Inside, writes its
 * input there as data files, runs the loader, and reads the log back. Results are then held
 * against the reference functions, which share no code with the loader. A mismatch goes to fail(),
 * which prints, runs the hook if one is set, and aborts. The folder and the hook are one per
 * process.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace fuzz {

namespace {
FailureHook failureHook = nullptr;
}

void setFailureHook(FailureHook hook) {
    failureHook = hook;
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: CHECK FAILED: %s\n", what.c_str());
    if (failureHook != nullptr) failureHook();
    std::fflush(stderr);
    std::abort();
}

std::string escape(std::string_view bytes, std::size_t limit) {
    std::string out = "\"";
    // The limit counts input bytes, not output characters, so the result can be up to four times
    // longer plus the quotes.
    for (std::size_t k = 0; k < bytes.size() && k < limit; ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // Control bytes, DEL and everything from 0x80 up become two hex digits, so a NUL
            // prints as \x00 and cannot cut the message short.
            if (c < 0x20 || c >= 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    if (bytes.size() > limit) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

GameFolder& GameFolder::get() {
    static GameFolder folder;
    return folder;
}

GameFolder::GameFolder() {
    std::random_device rd;
    // In memory where the system has a place for it: every input rewrites the folder's files,
    // and a disk makes each truncation wait for the device.
    std::error_code ec;
    // With the error code, a missing /dev/shm gives false instead of an exception.
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The random suffix keeps targets that run at the same time out of each other's folders.
    root_ = base / ("rillstone-fuzz-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_ / "Rillstone");
}

GameFolder::~GameFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
}

GameFolder::Inside::Inside() : previous_(fs::current_path()) {
    fs::current_path(get().root_);
}

GameFolder::Inside::~Inside() {
    std::error_code ec;
    // The error code overload keeps the destructor from throwing, which would end the process.
    fs::current_path(previous_, ec);
}

void GameFolder::write(const std::string& name, std::string_view content) const {
    std::ofstream out(root_ / "Rillstone" / name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) fail("cannot write " + name + " in the game folder");
}

void GameFolder::remove(const std::string& name) const {
    std::error_code ec;
    fs::remove(root_ / "Rillstone" / name, ec);
}

std::vector<std::string> GameFolder::logMessages() const {
    std::ifstream in(root_ / "Rillstone" / "Log.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> out;
    std::istringstream lines(text.str());
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first "] " ends the stamp, so "[x] a] b" gives "a] b". A line without a stamp
        // is kept whole.
        const auto close = line.find("] ");
        out.push_back(!line.empty() && line.front() == '[' && close != std::string::npos
                          ? line.substr(close + 2)
                          : line);
    }
    return out;
}

std::string describe(const Conversion<std::int32_t>& c) {
    using Kind = Conversion<std::int32_t>::Kind;
    if (c.kind == Kind::Value) return std::to_string(c.value);
    return std::string(c.kind == Kind::InvalidArgument ? "invalid_argument(" : "out_of_range(") + c.message +
           ")";
}

std::string describe(const Conversion<float>& c) {
    using Kind = Conversion<float>::Kind;
    if (c.kind == Kind::Value) {
        char buf[48];
        // Nine significant digits tell any two different floats apart, so a mismatch never prints
        // as two equal numbers.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(c.value));
        return buf;
    }
    return std::string(c.kind == Kind::InvalidArgument ? "invalid_argument(" : "out_of_range(") + c.message +
           ")";
}

Conversion<std::int32_t> referenceInt(const std::string& text) {
    auto out = convert<std::int32_t>([&] { return static_cast<std::int32_t>(std::stoi(text)); });
    using Kind = Conversion<std::int32_t>::Kind;
    // Standard libraries word what() differently, and Conversion compares messages, so the text is
    // replaced by the fixed one.
    if (out.kind == Kind::InvalidArgument) out.message = "invalid stoi argument";
    if (out.kind == Kind::OutOfRange) out.message = "stoi argument out of range";
    return out;
}

Conversion<float> referenceFloat(const std::string& text) {
    auto out = convert<float>([&] { return std::stof(text); });
    using Kind = Conversion<float>::Kind;
    if (out.kind == Kind::InvalidArgument) out.message = "invalid stof argument";
    if (out.kind == Kind::OutOfRange) out.message = "stof argument out of range";
    return out;
}

std::optional<std::pair<std::string, std::string>> referenceSplit(std::string_view line) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == '=')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    // Only one empty field goes: "a=b=" gives a and b, "a==" gives a with an empty value, but "a="
    // is left with one field and is invalid.
    if (fields.back().empty()) fields.pop_back();
    if (fields.size() != 2) return std::nullopt;
    return std::make_pair(fields[0], fields[1]);
}

std::vector<std::string_view> referenceLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = content.find('\n', start);
        // The views point into content, which must outlive them. "a\r\r\nb" gives "a\r" and "b",
        // and empty content gives one empty line.
        std::string_view line = content.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

} // namespace fuzz
