/*
 * Merges a built-in table of spots with the spot lines of a loaded key=value file.
 * readGoldStandSpots fills a map by id from the table, then walks the file's keys with the spot
 * prefix, and each valid line replaces, adds or removes one entry. parseSpotId and parseSpotValue
 * check a line's key and value. A bad line is recorded with its line number and the walk goes on,
 * so one pass collects them together. goldStandSpots repeats this work on each call while a file
 * is loaded and returns the spots alone.
 */
#include "data/gold_stand_spots.h"

#include "data/data_files.h"
#include "data/dict_data_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <map>
#include <string>

namespace rs {

namespace {

constexpr std::string_view spotKeyPrefix = "spot.";
// The order is that of the numbers on a spot line. parseSpotValue names a bad field by its
// position here and takes index 3 as the heading, so a reorder has to be made there and in its
// error text too.
constexpr const char* fieldNames[] = {"standX",  "standY",  "standZ", "heading",
                                      "bucketX", "bucketY", "bucketZ"};
constexpr std::size_t fieldCount = std::size(fieldNames);

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A positive decimal number without sign or leading zero: "spot.03" would be a second key for spot 3.
bool parseSpotId(std::string_view digits, std::int32_t& id) {
    // Refusing a leading zero refuses 0 itself as well. Ten digits is the length of 2147483647,
    // and with no more than that the 64-bit sum below cannot overflow.
    if (digits.empty() || digits.front() == '0' || digits.size() > 10) return false;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Ten digits can still be too many: 2147483648 passes the length check and is turned away
    // here, with id left as it was.
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

enum class NumberRead { Number, NotANumber, NotFinite };

NumberRead parseDecimal(std::string_view text, float& value) {
    // strtof alone would also take leading blanks, "inf", "nan" and hexadecimal such as "0x1p3";
    // limiting the characters leaves plain decimals and exponents like "1e3".
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return NumberRead::NotANumber;
    // strtof needs a terminated text, and the view is a slice of a longer line.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    value = std::strtof(copy.c_str(), &end);
    // The whole field has to be used up: "1.5-2" stops after 1.5, and "+-" converts nothing, so
    // end stays at the start.
    if (end != copy.c_str() + copy.size()) return NumberRead::NotANumber;
    // ERANGE can mean too large or too small. "1e50" comes back as infinity and is refused here,
    // while "1e-50" comes back as zero or nearly so and is accepted.
    if (errno == ERANGE && std::fabs(value) > 1.0f) return NumberRead::NotFinite;
    if (!std::isfinite(value)) return NumberRead::NotFinite;
    return NumberRead::Number;
}

// The seven numbers of a spot line; empty, with problem set, when they are not all there.
bool parseSpotValue(const std::string& key, std::string_view value, GoldStandSpot& spot,
                    std::string& problem) {
    float numbers[fieldCount] = {};
    std::size_t count = 0;
    std::size_t start = 0;
    std::vector<std::string_view> fields;
    // Empty fields count: "1,2," gives three fields, the last one empty, and an empty value gives
    // one. A stray comma at the end of a full line therefore makes eight fields and fails the
    // count below.
    for (;;) {
        const std::size_t comma = value.find(',', start);
        fields.push_back(
            trimmed(value.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (fields.size() != fieldCount) {
        problem = key + ": " + std::to_string(fields.size()) + (fields.size() == 1 ? " number" : " numbers") +
                  " where 7 are needed (standX,standY,standZ,heading,bucketX,bucketY,bucketZ), or none to "
                  "remove the spot";
        return false;
    }
    // The field count was checked first, so count stays within both numbers and fieldNames.
    for (const std::string_view field : fields) {
        const char* name = fieldNames[count];
        switch (parseDecimal(field, numbers[count])) {
        case NumberRead::NotANumber:
            problem = key + ": " + name + " is \"" + std::string(field) + "\", not a number";
            return false;
        case NumberRead::NotFinite:
            problem = key + ": " + name + " is \"" + std::string(field) + "\", not a finite number";
            return false;
        case NumberRead::Number:
            break;
        }
        ++count;
    }
    // Both 0 and 360 are accepted. A NaN, which would slip through these comparisons, has already
    // been refused by parseDecimal.
    if (numbers[3] < 0.0f || numbers[3] > 360.0f) {
        problem = key + ": the heading " + std::string(fields[3]) + " is outside 0..360";
        return false;
    }
    // The spot is written only after every check has passed, so a failed line leaves it unchanged.
    spot.standPosition = Position{numbers[0], numbers[1], numbers[2]};
    spot.heading = numbers[3];
    spot.bucketPosition = Position{numbers[4], numbers[5], numbers[6]};
    return true;
}

} // namespace

const std::vector<GoldStandSpot>& builtInGoldStandSpots() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<GoldStandSpot> spots = {
        {1, {-1953.83f, 606.274f, 115.367f}, 90.0f, {-1958.1f, 607.196f, 114.411f}},
        {2, {-417.302f, 58.4892f, 41.7972f}, 180.0f, {-419.855f, 58.9458f, 40.6622f}},
        {3, {-700.536f, -784.574f, 41.8753f}, 90.0f, {-702.68f, -787.588f, 40.9277f}},
        {4, {-1965.74f, -1107.14f, 74.9902f}, 180.0f, {-1964.79f, -1110.95f, 74.0257f}},
        {5, {-2599.17f, -1481.75f, 145.978f}, 270.0f, {-2602.21f, -1482.54f, 144.951f}},
        {6, {-5971.69f, -3791.47f, -29.9131f}, 90.0f, {-5974.59f, -3793.3f, -30.9875f}},
        {7, {2494.49f, 1814.74f, 86.0555f}, 270.0f, {2492.02f, 1813.93f, 85.0631f}},
        {8, {1334.84f, 623.045f, 87.2585f}, 180.0f, {1337.84f, 620.904f, 86.1596f}},
        {9, {1559.31f, 1373.28f, 146.189f}, 90.0f, {1562.67f, 1374.29f, 145.062f}},
        {10, {-56.547f, 1576.23f, 113.141f}, 180.0f, {-54.8905f, 1579.09f, 112.124f}},
        {11, {1201.0f, -560.634f, 68.9005f}, 270.0f, {1203.68f, -560.01f, 68.4699f}},
        {12, {2355.81f, -205.396f, 41.8267f}, 0.0f, {2359.93f, -206.002f, 41.3553f}},
        {13, {483.894f, -719.395f, 41.7643f}, 90.0f, {487.482f, -717.371f, 40.9896f}},
        {14, {925.632f, -2106.58f, 41.1294f}, 0.0f, {925.667f, -2102.65f, 40.9132f}},
    };
    return spots;
}

bool sameSpot(const GoldStandSpot& a, const GoldStandSpot& b) {
    const auto same = [](const Position& p, const Position& q) {
        // Exact comparison without tolerance: a coordinate that differs in its last stored bit
        // makes a different spot.
        return p.x == q.x && p.y == q.y && p.z == q.z;
    };
    return a.id == b.id && same(a.standPosition, b.standPosition) && a.heading == b.heading &&
           same(a.bucketPosition, b.bucketPosition);
}

GoldStandSpots readGoldStandSpots(const DictDataFile& file) {
    GoldStandSpots result;
    std::map<std::int32_t, GoldStandSpot> byId;
    for (const GoldStandSpot& spot : builtInGoldStandSpots())
        byId.emplace(spot.id, spot);
    const auto& entries = file.entries();
    // The map is sorted by text, so the keys with the prefix stand next to each other: start at
    // the first one and stop at the first key without it.
    for (auto it = entries.lower_bound(spotKeyPrefix); it != entries.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, spotKeyPrefix.size(), spotKeyPrefix) != 0) break;
        const int line = file.lineOf(key);
        GoldStandSpot spot;
        spot.line = line;
        if (!parseSpotId(std::string_view(key).substr(spotKeyPrefix.size()), spot.id)) {
            result.problems.push_back({file.path(), line,
                                       "\"" + key +
                                           "\": a spot's number is a whole number from 1 up, without leading "
                                           "zeros (spot.1, spot.15)"});
            continue;
        }
        const std::string_view value = trimmed(it->second);
        // Only this exact lower-case word removes a spot; "None" goes on to parseSpotValue and is
        // reported as one number where seven are needed.
        if (value == "none") {
            if (byId.erase(spot.id) == 0)
                result.notes.push_back(
                    {file.path(), line,
                     key + "=none: there is no spot " + std::to_string(spot.id) + " to remove"});
            continue;
        }
        std::string problem;
        if (!parseSpotValue(key, value, spot, problem)) {
            result.problems.push_back({file.path(), line, problem});
            continue;
        }
        // Replaces a built-in spot or adds a new one. As parseSpotId accepts a single spelling for
        // each id, two keys of the file never compete for the same entry.
        byId[spot.id] = spot;
    }
    const auto byLine = [](const DataProblem& a, const DataProblem& b) { return a.line < b.line; };
    // The walk went in text order, where "spot.10" comes before "spot.2"; sorting by line gives
    // the order of the file.
    std::stable_sort(result.problems.begin(), result.problems.end(), byLine);
    std::stable_sort(result.notes.begin(), result.notes.end(), byLine);
    if (result.problems.empty() && byId.empty())
        result.problems.push_back(
            {file.path(), 0, "no spot is left: the file removes every built-in spot and adds none"});
    for (const auto& [id, spot] : byId)
        result.spots.push_back(spot);
    return result;
}

std::vector<GoldStandSpot> goldStandSpots() {
    const auto& file = dataFiles().goldStandLocationsFile;
    // Returns a copy of the table, so the caller may change the list freely.
    if (!file) return builtInGoldStandSpots();
    return readGoldStandSpots(*file).spots;
}

} // namespace rs
