// What the fuzz targets share: failing loudly with the input named, a temporary game folder to
// read data files from, and the reference rules the targets compare the plug-in against.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fuzz {

// Reports what broke, lets the driver name the input, and aborts (libFuzzer saves the input).
[[noreturn]] void fail(const std::string& what);

#define FUZZ_CHECK(condition, what)                                                                          \
    do {                                                                                                     \
        if (!(condition)) ::fuzz::fail(std::string(#condition) + " -- " + (what));                           \
    } while (false)

// The replay driver's hook: called once by fail() before it aborts.
using FailureHook = void (*)();
void setFailureHook(FailureHook hook);

// Bytes as a C-like literal, cut after limit bytes.
std::string escape(std::string_view bytes, std::size_t limit = 160);

// A folder "rillstone-fuzz-*/" in the temporary directory holding "Rillstone/", where the
// plug-in reads "Rillstone/..." from. Made on first use and removed at exit (not when a
// crash or a timeout ends the process).
class GameFolder {
  public:
    static GameFolder& get();

    void write(const std::string& name, std::string_view content) const;
    void remove(const std::string& name) const;
    // Log messages without their time stamps.
    std::vector<std::string> logMessages() const;

    // The current directory is the game folder while one exists; the previous one comes back
    // after, so that libFuzzer still finds its relative corpus paths.
    class Inside {
      public:
        Inside();
        ~Inside();
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

      private:
        std::filesystem::path previous_;
    };

  private:
    GameFolder();
    ~GameFolder();
    std::filesystem::path root_;
};

// The outcome of a number conversion: a value, or the kind and text of the error it raised.
template <typename T>
struct Conversion {
    enum class Kind { Value, InvalidArgument, OutOfRange } kind = Kind::Value;
    T value{};
    std::string message;

    friend bool operator==(const Conversion& a, const Conversion& b) {
        if (a.kind != b.kind || a.message != b.message) return false;
        if (a.kind != Kind::Value) return true;
        if constexpr (std::is_floating_point_v<T>) {
            if (a.value != a.value) return b.value != b.value; // NaN
        }
        return a.value == b.value;
    }
};

// Runs read() and records what came out. Only the two documented error types are caught: any
// other exception escapes and fails the run.
template <typename T, typename Read>
Conversion<T> convert(Read&& read) {
    Conversion<T> out;
    try {
        out.value = read();
    } catch (const std::invalid_argument& error) {
        out.kind = Conversion<T>::Kind::InvalidArgument;
        out.message = error.what();
    } catch (const std::out_of_range& error) {
        out.kind = Conversion<T>::Kind::OutOfRange;
        out.message = error.what();
    }
    return out;
}

std::string describe(const Conversion<std::int32_t>& c);
std::string describe(const Conversion<float>& c);

// The conversions the plug-in must match, from the standard library, with the plug-in's texts.
Conversion<std::int32_t> referenceInt(const std::string& text);
Conversion<float> referenceFloat(const std::string& text);

// The key=value rule, written out field by field: cut at every "=", drop one last empty field,
// exactly two fields are valid.
std::optional<std::pair<std::string, std::string>> referenceSplit(std::string_view line);

// The lines a loader reads from a file's bytes: every line feed ends one, whatever follows the
// last one is a line too (so there is always one more line than line feeds), and one carriage
// return at the end of a line is dropped.
std::vector<std::string_view> referenceLines(std::string_view content);

} // namespace fuzz
