// One line of arbitrary bytes through the key=value rule shared by the data files and
// Settings.ini: the same answer as the rule written out field by field, and the key and value
// are views into the line itself.
#include "fuzz_support.h"

#include "data/dict_data_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto field = rs::splitKeyValue(line);
    const auto expected = fuzz::referenceSplit(line);
    FUZZ_CHECK(field.has_value() == expected.has_value(), fuzz::escape(line));
    if (!field) return 0;

    const auto [key, value] = *field;
    FUZZ_CHECK(key == expected->first, "key " + fuzz::escape(key));
    FUZZ_CHECK(value == expected->second, "value " + fuzz::escape(value));
    FUZZ_CHECK(key.data() == line.data(), "the key starts the line");
    FUZZ_CHECK(value.data() == line.data() + key.size() + 1, "the value follows the first \"=\"");
    FUZZ_CHECK(key.size() + 1 + value.size() + (line.back() == '=' ? 1 : 0) == line.size(),
               "nothing but one last \"=\" follows the value");
    return 0;
}
