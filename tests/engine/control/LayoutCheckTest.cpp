#include "engine/control/LayoutCheck.h"

#include "engine/ui/UiTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class LayoutCheckTest : public UiTest {};

} // namespace

// A screen whose texts and controls each have room of their own passes, with a key cap on a button's corner and a
// text that slides in from past the edge, and so does the mess behind a popup's dimming.
TEST_F(LayoutCheckTest, ATidyScreenAndWhatAPopupCoversPass) {
    Show(R"(
- name: Card
  rect: {anchor: left, at: [100, 0], size: [600, 200]}
  Image: {hit: true}
  children:
    - {name: Title, rect: {anchor: fill-top, height: 60}, Label: {text: Shield, size: 40}}
    - {name: Buy, rect: {anchor: bottom, at: [0, 20], size: [300, 80]}, Button: {}, children: [{name: Price, rect: fill, Label: {text: "120", align: Center}}]}
    - {name: Key, rect: {anchor: bottom, at: [140, 80], size: [40, 32]}, CoversOnPurpose: {}, Label: {text: G, size: 22}}
- {name: Sliding, rect: {anchor: right, at: [100, 300], size: [300, 60]}, TweenShift: {from: [0, 0], to: [-400, 0], duration: 5}, Label: {text: Coming in}}
- {name: Under, rect: {anchor: right, at: [-300, 0], size: [200, 80]}, Label: {text: Behind the popup, size: 40}}
- {name: Small, rect: {anchor: right, at: [-300, 0], size: [200, 10]}, Button: {}}
- {name: Dim, rect: fill, Image: {hit: true}}
- {name: Window, rect: [800, 300], children: [{name: Message, rect: fill, Label: {text: "Are you sure?", align: Center}}]}
)");
    EXPECT_THAT(LayoutCheck::Faults(), IsEmpty());
}

TEST_F(LayoutCheckTest, FindsWhatAPlayerWouldSeeWrong) {
    const struct {
        const char* screen;
        const char* fault;
    } cases[] = {
        {"- {name: Tight, rect: [120, 40], Label: {text: A caption far too long for its box, size: 28}}",
         "Root/Tight \"A caption far too long for its box\" is cut short"},
        {"- {name: Key, rect: [400, 40], Label: {text: store.buy-now}}", "is a raw key or placeholder"},
        {"- {name: Blank, rect: [400, 40], Label: {text: \"Level {level}\"}}", "is a raw key or placeholder"},
        {"- {name: Edge, rect: {anchor: right, at: [60, 0], size: [200, 80]}, Button: {}}",
         "Root/Edge reaches off the screen"},
        {"- {name: Thin, rect: [200, 16], Button: {}}", "Root/Thin is 16 units high"},
        {R"(
- {name: Left, rect: {anchor: center, at: [-50, 0], size: [200, 80]}, Button: {}}
- {name: Right, rect: {anchor: center, at: [50, 0], size: [200, 80]}, Button: {}})",
         "Root/Left overlaps Root/Right"},
        {R"(
- {name: Name, rect: [400, 60], Label: {text: Captain, size: 40, align: Center}}
- {name: Badge, rect: [400, 60], Label: {text: Hero, size: 40, align: Center}})",
         "Root/Name \"Captain\" overlaps Root/Badge \"Hero\""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.screen);
        Show(each.screen);
        EXPECT_THAT(LayoutCheck::Faults(), ElementsAre(HasSubstr(each.fault)));
        Destroy(root);
    }
}

// Texts in boxes that overlap only where neither has letters do not touch; a list's rows outside its mask are not seen,
// and neither is what an opaque box drawn later hides.
TEST_F(LayoutCheckTest, ReadsTheLettersAndWhatAMaskOrALidLetsThrough) {
    Show(R"(
- {name: Hidden, rect: {anchor: top, at: [0, -100], size: [300, 60]}, Label: {text: Under the lid}}
- {name: Also, rect: {anchor: top, at: [0, -100], size: [300, 60]}, Label: {text: Also under it}}
- {name: Lid, rect: {anchor: top, at: [0, -80], size: [400, 100]}, Image: {color: '#102030'}}
- {name: Left, rect: [600, 60], Label: {text: Kills, align: Left}}
- {name: Right, rect: [600, 60], Label: {text: "12", align: Right}}
- name: List
  rect: {anchor: bottom, at: [0, 100], size: [400, 200]}
  Mask: {}
  children:
    - {name: Row, rect: {anchor: fill-top, height: 100}, Button: {}}
    - {name: Hidden, rect: {anchor: fill-bottom, at: [0, -300], height: 100}, Button: {}}
)");
    EXPECT_THAT(LayoutCheck::Faults(), IsEmpty());
}
