// The nearest-town look-up that gives the fleeing bandit leader his destination.
#include "support/host_call_fixture.h"
#include "support/script_fixture.h"

#include "facade/world.h"
#include "world/world_knowledge.h"

#include <string>

namespace {

// Annesburg lies east of every other town: straight on east from its centre, no other comes
// within 9999 m.
constexpr Position annesburg{2904.366f, 1248.808f, 44.87448f};

// The name becomes part of the test's name through CaseName, so it must be unique and free of
// spaces and punctuation.
struct TownCase {
    const char* name;
    Position query;
    const char* town; // null: none in range
};

// The plain TEST_F below can share this fixture because it never calls GetParam.
class NearestTownTest : public testing_support::ScriptTest, public ::testing::WithParamInterface<TownCase> {};

TEST_P(NearestTownTest, FindsTheNearestCentreWithinRange) {
    const TownCase& c = GetParam();
    const rs::WorldKnowledge world;
    const rs::Town* found = nullptr;
    ASSERT_TRUE(runScript([&] { found = world.nearestTown(c.query); }));
    if (c.town == nullptr) {
        // The streamed part is evaluated only when the check fails, and then found is not null.
        EXPECT_EQ(found, nullptr) << found->name;
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->name, c.town);
    }
}

// The limit is exclusive: 9998.9 m east of Annesburg still finds the town, 9999 m finds none. The
// origin lies about 740 m from Valentine on the ground, well within range.
INSTANTIATE_TEST_SUITE_P(
    Queries, NearestTownTest,
    ::testing::Values(
        TownCase{"ValentineCentre", {-231.3357f, 703.2683f, 113.7415f}, "Valentine"},
        TownCase{"OriginIsNearestValentine", {0.0f, 0.0f, 0.0f}, "Valentine"},
        TownCase{"SaintDenisCentre", {2328.742f, -1096.286f, 44.7446f}, "Saint Denis"},
        TownCase{"BetweenTumbleweedAndArmadilloNearerTumbleweed", {-5000.0f, -2900.0f, 0.0f}, "Tumbleweed"},
        TownCase{"FarBeyondEveryTown", {30000.0f, 30000.0f, 0.0f}, nullptr},
        TownCase{"JustInsideTheLimit", {annesburg.x + 9998.9f, annesburg.y, annesburg.z}, "Annesburg"},
        TownCase{"ExactlyAtTheLimit", {annesburg.x + 9999.0f, annesburg.y, annesburg.z}, nullptr}),
    testing_support::CaseName{});

// Adding 9999 to 2904.366 rounds in a float, so the distance could come out slightly beside the
// limit. This makes sure that the ExactlyAtTheLimit case really tests the limit itself.
TEST_F(NearestTownTest, TheLimitCaseLiesAtExactly9999Metres) {
    float d = 0.0f;
    ASSERT_TRUE(runScript([&] {
        d = rs::distanceBetweenPositions(Position{annesburg.x + 9999.0f, annesburg.y, annesburg.z},
                                         annesburg);
    }));
    EXPECT_EQ(d, 9999.0f);
}

// Several districts share a town, so the map has more entries than there are towns. Its keys are
// signed: 0x8016C23F is above the largest signed 32-bit value and becomes negative, hence the
// casts.
TEST(WorldKnowledge, FourteenDistrictsOfEightTowns) {
    const rs::WorldKnowledge world;
    EXPECT_EQ(world.townsByDistrict().size(), 14u);
    EXPECT_STREQ(world.townsByDistrict().at(static_cast<std::int32_t>(0x8016C23Fu))->name, "Tumbleweed");
    EXPECT_STREQ(world.townsByDistrict().at(static_cast<std::int32_t>(0x3108C492u))->name, "Strawberry");
}

} // namespace
