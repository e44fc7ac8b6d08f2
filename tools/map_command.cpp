// rillstone map: the fourteen prospecting spots and the eight towns as an SVG picture, drawn
// from the plug-in's own tables (docs/map.svg is its output).
#include "data/dict_data_file.h"
#include "data/gold_stand_spots.h"
#include "tools/commands.h"
#include "world/world_knowledge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// A spot or a town reduced to what the drawing needs; the position stays in world metres until
// Frame converts it.
struct Mark {
    float x;
    float y;
    std::string label;
};

// World metres (x east, y north) to picture pixels (y down).
struct Frame {
    // The world rectangle shown, in metres. It must be final before the first call of px or py,
    // since each result depends on it.
    float minX, maxX, minY, maxY;
    static constexpr float scale = 0.1f; // pixels per metre
    static constexpr float margin = 40.0f;
    float width() const { return (maxX - minX) * scale + 2 * margin; }
    // The extra 40 pixels hold the title strip and legend: py moves the map down by 30, and the
    // rest adds to the bottom margin.
    float height() const { return (maxY - minY) * scale + 2 * margin + 40.0f; }
    float px(float x) const { return margin + (x - minX) * scale; }
    // Subtracting from maxY turns the axis over, so north is at the top. With maxY 2000, y 2000
    // gives 40 + 30 + 0 = 70 and y 1000 gives 170.
    float py(float y) const { return margin + 30.0f + (maxY - y) * scale; }
};

// The pattern may use fewer than four numbers, as printf ignores surplus arguments. Each must be a
// floating-point conversion, because doubles are passed. Results are cut at 255 characters, so
// labels of unknown length are appended by the caller instead of passing through here.
std::string format(const char* pattern, double a, double b, double c = 0, double d = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a, b, c, d);
    return buf;
}

// Builds the whole picture as one string. SVG paints in document order, so background, grid, towns
// and spots are written in that order and a spot covers a town it overlaps.
std::string svg(const std::vector<Mark>& spots, const std::vector<Mark>& towns) {
    const std::string count = spots.size() == 14 ? "fourteen" : std::to_string(spots.size());
    // Starts inside out, so that the first mark replaces both the minimum and the maximum on each
    // axis.
    Frame f{1e9f, -1e9f, 1e9f, -1e9f};
    for (const auto* marks : {&spots, &towns})
        for (const Mark& m : *marks) {
            f.minX = std::min(f.minX, m.x);
            f.maxX = std::max(f.maxX, m.x);
            f.minY = std::min(f.minY, m.y);
            f.maxY = std::max(f.maxY, m.y);
        }
    // Whole kilometres around everything, with room for the labels.
    f.minX = std::floor(f.minX / 1000.0f) * 1000.0f - 500.0f;
    // With marks from x -1234 to 2710 the range becomes -2500 to 3500, and the picture (6000 *
    // 0.1) + 80 = 680 pixels wide. The top edge gets no extra 500 m below, as the title strip
    // already leaves room there.
    f.maxX = std::ceil(f.maxX / 1000.0f) * 1000.0f + 500.0f;
    f.minY = std::floor(f.minY / 1000.0f) * 1000.0f - 500.0f;
    f.maxY = std::ceil(f.maxY / 1000.0f) * 1000.0f;

    std::string out;
    out += format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\">\n",
        f.width(), f.height(), f.width(), f.height());
    out += "  <title>Rillstone: the " + count + " prospecting spots and the eight towns</title>\n";
    out += "  <rect width=\"100%\" height=\"100%\" fill=\"#f4ecd8\"/>\n";
    out +=
        format("  <text x=\"%.0f\" y=\"%.0f\" font-size=\"18\" fill=\"#3b2f1e\">Rillstone: prospecting spots "
               "and towns</text>\n",
               Frame::margin, 28.0);
    // A grid line every kilometre.
    out += "  <g stroke=\"#d9ccb0\" stroke-width=\"1\">\n";
    // The left edge lies 500 m before a whole kilometre, so adding 500 puts the first line on one:
    // from -2500 the lines run at -2000, -1000 and so on. The loop for y relies on the same
    // offset.
    for (float x = f.minX + 500.0f; x <= f.maxX; x += 1000.0f)
        out += format("    <line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", f.px(x), f.py(f.maxY),
                      f.px(x), f.py(f.minY));
    for (float y = f.minY + 500.0f; y <= f.maxY; y += 1000.0f)
        out += format("    <line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\"/>\n", f.px(f.minX), f.py(y),
                      f.px(f.maxX), f.py(y));
    out += "  </g>\n";

    out += "  <g font-size=\"13\" fill=\"#3b2f1e\">\n";
    for (const Mark& t : towns) {
        // An SVG rect is placed by its top left corner, so 5 is taken off to centre the 10-pixel
        // square on the town.
        out += format("    <rect x=\"%.1f\" y=\"%.1f\" width=\"10\" height=\"10\" fill=\"#5a4632\"/>\n",
                      f.px(t.x) - 5, f.py(t.y) - 5);
        out +=
            format("    <text x=\"%.1f\" y=\"%.1f\">", f.px(t.x) + 9, f.py(t.y) + 16) + t.label + "</text>\n";
    }
    out += "  </g>\n";

    out += "  <g font-size=\"11\" font-weight=\"bold\" fill=\"#3b2f1e\">\n";
    for (const Mark& s : spots) {
        out += format("    <circle cx=\"%.1f\" cy=\"%.1f\" r=\"7\" fill=\"#d4a017\" stroke=\"#7a5a00\" "
                      "stroke-width=\"1.5\"/>\n",
                      f.px(s.x), f.py(s.y));
        // Spot numbers go above right of their mark and town names below right, which keeps the
        // two apart where a spot lies near a town.
        out +=
            format("    <text x=\"%.1f\" y=\"%.1f\">", f.px(s.x) + 9, f.py(s.y) - 6) + s.label + "</text>\n";
    }
    out += "  </g>\n";

    // Legend and scale.
    const float legendY = f.height() - 18.0f;
    out += format("  <circle cx=\"%.1f\" cy=\"%.1f\" r=\"7\" fill=\"#d4a017\" stroke=\"#7a5a00\" "
                  "stroke-width=\"1.5\"/>\n",
                  Frame::margin + 7, legendY - 4);
    out += format("  <text x=\"%.1f\" y=\"%.1f\" font-size=\"13\" fill=\"#3b2f1e\">prospecting spot (its "
                  "number)</text>\n",
                  Frame::margin + 20, legendY);
    out += format("  <rect x=\"%.1f\" y=\"%.1f\" width=\"10\" height=\"10\" fill=\"#5a4632\"/>\n",
                  Frame::margin + 230, legendY - 9);
    out += format("  <text x=\"%.1f\" y=\"%.1f\" font-size=\"13\" fill=\"#3b2f1e\">town</text>\n",
                  Frame::margin + 246, legendY);
    // The bar is 1000 m at 0.1 pixels per metre, 100 pixels, and ends at the right margin. It uses
    // Frame::scale so that it stays true if the scale changes.
    const float barX = f.width() - Frame::margin - 1000.0f * Frame::scale;
    out += format(
        "  <line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#3b2f1e\" stroke-width=\"3\"/>\n",
        barX, legendY - 4, barX + 1000.0f * Frame::scale, legendY - 4);
    out += format(
        "  <text x=\"%.1f\" y=\"%.1f\" font-size=\"13\" fill=\"#3b2f1e\" text-anchor=\"end\">1 km</text>\n",
        barX - 6, legendY);
    out += "</svg>\n";
    return out;
}

} // namespace

// Returns 2 for wrong arguments, 1 for spot data with a problem and 0 once the SVG is written.
// Errors go to stderr, so redirected output holds nothing but the picture.
int tool::mapCommand(const Args& args) {
    if (args.size() > 1 || (!args.empty() && !args[0].empty() && args[0][0] == '-')) {
        std::fputs("rillstone map [DIR]: writes the SVG of the spots DIR/GoldStandLocations.dat gives (the "
                   "built-in ones without DIR) to standard output\n",
                   stderr);
        return 2;
    }
    std::vector<rs::GoldStandSpot> given = rs::builtInGoldStandSpots();
    if (!args.empty()) {
        rs::DictDataFile file(args[0] + "/GoldStandLocations.dat");
        const bool loaded = file.load();
        const rs::GoldStandSpots read = rs::readGoldStandSpots(file);
        if (!loaded || !read.problems.empty()) {
            // A failed load takes precedence over what reading the spots reported. Just the first
            // problem is printed, and one is enough to refuse the file: no map is drawn from the
            // spots that did read well.
            const rs::DataProblem problem = loaded ? read.problems.front() : *file.loadProblem();
            std::fprintf(stderr, "rillstone map: %s\n", rs::problemText(problem).c_str());
            return 1;
        }
        given = read.spots;
    }
    std::vector<Mark> spots;
    std::vector<Mark> towns;
    for (const rs::GoldStandSpot& spot : given)
        spots.push_back({spot.standPosition.x, spot.standPosition.y, std::to_string(spot.id)});
    const rs::WorldKnowledge world;
    // Several districts can point to the same town; remembering the pointers draws each town once.
    std::set<const rs::Town*> seen;
    for (const auto& [district, town] : world.townsByDistrict())
        if (seen.insert(town).second) towns.push_back({town->centre.x, town->centre.y, town->name});
    // Sorting by name makes the order in the SVG independent of the order of the districts.
    std::sort(towns.begin(), towns.end(), [](const Mark& a, const Mark& b) { return a.label < b.label; });
    std::fputs(svg(spots, towns).c_str(), stdout);
    return 0;
}
