// Ground height and distances.
#include "sim/entity_state.h"
#include "sim/game.h"

#include <cmath>

namespace sim {

namespace {

// (x, y, z, pointer to the height, 0) -> found. The probe looks down from a little above the
// point; the height is written only when it finds ground.
const Register groundZ{0x24FA4267BB8D2431, "ground height below point", {"fffpi"}, 'b', [](Call& c) {
                           float* out = c.ptr<float>(3);
                           if (out == nullptr)
                               return c.game.violation("ground height without a result pointer");
                           const Terrain& t = entities(c.game).terrain;
                           const Position p = c.pos(0);
                           const std::optional<float> ground = t.groundHeight(p.x, p.y);
                           if (!ground || *ground > p.z + t.probeAbove) {
                               c.note("no ground");
                               return c.ret(false);
                           }
                           *out = *ground;
                           c.ret(true);
                       }};

// (x1, y1, z1, x2, y2, z2, use z)
const Register distance{0x0BE7F4E3CDBAFB28, "distance between points", {"ffffffi"}, 'f', [](Call& c) {
                            const Position a = c.pos(0), b = c.pos(3);
                            const double dx = a.x - b.x, dy = a.y - b.y, dz = c.i(6) != 0 ? a.z - b.z : 0.0;
                            c.ret(static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz)));
                        }};

} // namespace
} // namespace sim
