// Arbitrary text through the number conversions of the data files and settings: the standard
// conversions' results, and only their two error types, with the plug-in's own texts.
#include "fuzz_support.h"

#include "data/dict_data_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto asInt = fuzz::convert<std::int32_t>([&] { return rs::parseInt(text); });
    const auto expectedInt = fuzz::referenceInt(text);
    FUZZ_CHECK(asInt == expectedInt, "parseInt of " + fuzz::escape(text) + " gave " + fuzz::describe(asInt) +
                                         ", expected " + fuzz::describe(expectedInt));

    const auto asFloat = fuzz::convert<float>([&] { return rs::parseFloat(text); });
    const auto expectedFloat = fuzz::referenceFloat(text);
    FUZZ_CHECK(asFloat == expectedFloat, "parseFloat of " + fuzz::escape(text) + " gave " +
                                             fuzz::describe(asFloat) + ", expected " +
                                             fuzz::describe(expectedFloat));
    return 0;
}
