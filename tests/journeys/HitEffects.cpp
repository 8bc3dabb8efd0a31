#include "base/Files.h"
#include "engine/render/Picture.h"
#include "support/DrivenGame.h"

#include <set>

using Engine::Key;

namespace {

/// Pixels of blood red on the wall round the dummy, in a screenshot.
int BloodOnTheWall(const std::filesystem::path& shot) {
    const std::string bytes = Files::Read(shot);
    const auto picture = Engine::Picture::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    if (!picture) return -1;
    int count = 0;
    // The wall round the dummy, in the middle of the view (rows count from the bottom).
    for (int y = picture->height * 2 / 5; y < picture->height * 4 / 5; ++y)
        for (int x = picture->width * 3 / 10; x < picture->width * 7 / 10; ++x) {
            const auto& pixel = picture->At(x, y);
            if (pixel[0] > 110 && pixel[0] > pixel[1] * 1.6 && pixel[0] > pixel[2] * 1.5) ++count;
        }
    return count;
}

} // namespace

TEST(Journey, HitEffects) {
    DrivenGame game({.scene = "HitRange"});
    // The lowest tier, which a software renderer starts on, keeps no blood; the next one does.
    game.Press(Key::Equals);
    game.Play(0.5);
    std::set<std::string> sounds;
    for (const auto& [key, material] :
         {std::pair{Key::Digit1, "Metal"}, {Key::Digit2, "Wood"}, {Key::Digit3, "Concrete"}}) {
        game.Press(key);
        game.Press(Key::Space);
        game.Play(0.08);
        game.Screenshot(material);
        EXPECT_EQ(game.Read<std::string>("HitRange.LastMaterial"), material);
        sounds.insert(game.Read<std::string>("HitRange.LastSound"));
    }

    game.Press(Key::Digit4);
    game.Play(0.2);
    const int clean = BloodOnTheWall(game.Screenshot("dummy"));
    for (int shot = 0; shot < 4; ++shot) {
        game.Press(Key::Space);
        game.Play(0.15);
        if (shot == 0) game.Screenshot("body");
    }
    EXPECT_EQ(game.Read<std::string>("HitRange.LastMaterial"), "Blood");
    sounds.insert(game.Read<std::string>("HitRange.LastSound"));
    EXPECT_EQ(sounds.size(), 4u) << "metal, wood, concrete and a body each sound their own way";
    EXPECT_EQ(sounds.count(""), 0u);

    // The droplets have landed and their splashes faded; the blood stays.
    game.Play(3);
    const int bloodied = BloodOnTheWall(game.Screenshot("blood-on-the-wall"));
    EXPECT_GT(bloodied, clean + 150) << "blood on the wall behind the dummy";
    game.Play(10);
    EXPECT_GE(BloodOnTheWall(game.Screenshot("blood-stays")), bloodied * 9 / 10);

    // With the blood setting off a body hit shows sparks and leaves nothing.
    game.Press(Key::B);
    for (int shot = 0; shot < 4; ++shot) {
        game.Press(Key::Space);
        game.Play(0.15);
        if (shot == 0) game.Screenshot("body-without-blood");
    }
    game.Play(3);
    EXPECT_LE(BloodOnTheWall(game.Screenshot("no-new-blood")), bloodied + 40);
}
