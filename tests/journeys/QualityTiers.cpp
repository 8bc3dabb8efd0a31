#include "base/Files.h"
#include "engine/render/Picture.h"
#include "support/DrivenGame.h"

using Engine::Key;
using Engine::Picture;

namespace {

Picture Load(const std::filesystem::path& shot) {
    const std::string bytes = Files::Read(shot);
    return Picture::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}).value();
}

/// A part of the picture, in shares of its width and height from the top left.
struct Area {
    float left, top, right, bottom;
};

/// The share of the area's pixels that differ clearly between two pictures.
float Changed(const Picture& before, const Picture& after, Area area = {0, 0, 1, 1}) {
    int changed = 0, total = 0;
    for (int y = static_cast<int>((1 - area.bottom) * before.height); y < (1 - area.top) * before.height; ++y)
        for (int x = static_cast<int>(area.left * before.width); x < area.right * before.width; ++x, ++total) {
            const auto& a = before.At(x, y);
            const auto& b = after.At(x, y);
            const int difference = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            if (difference > 12) ++changed;
        }
    return total ? static_cast<float>(changed) / total : 0;
}

} // namespace

TEST(Journey, QualityTiers) {
    DrivenGame game({.scene = "ArenaTour"});
    game.Press(Key::Digit1);
    game.Press(Key::Q);
    std::vector<Picture> tiers;
    for (int tier = 0; tier <= 4; ++tier) {
        if (tier > 0) game.Press(Key::Equals);
        ASSERT_EQ(game.Read<int>("ArenaTour.Tier"), tier);
        game.Play(0.3);
        tiers.push_back(Load(game.Screenshot(fmt::format("harbour-tier-{}", tier))));
    }
    // From above the harbour: the yard in the lower half, the sea at the upper right, the haze along the horizon.
    const Area yard{0.1f, 0.6f, 0.9f, 1}, sea{0.72f, 0.33f, 1, 0.45f}, horizon{0, 0.28f, 0.6f, 0.42f};
    EXPECT_GT(Changed(tiers[1], tiers[2], yard), 0.02f) << "soft shadows from the probe, and sharper light";
    EXPECT_GT(Changed(tiers[1], tiers[2], horizon), 0.2f) << "the height fog";
    EXPECT_GT(Changed(tiers[2], tiers[3], sea), 0.1f) << "the ship and the cranes mirrored in the sea";
    EXPECT_GT(Changed(tiers[3], tiers[4]), 0.3f) << "bloom, tone and colour over the whole picture";

    // And back down: the lowest tier looks as it did.
    for (int tier = 4; tier > 0; --tier) game.Press(Key::Minus);
    game.Play(0.3);
    EXPECT_LT(Changed(tiers[0], Load(game.Screenshot("harbour-tier-0-again")), yard), 0.02f);
}
