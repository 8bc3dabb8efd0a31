/*
 * Fills chat rows made from the menu's template and checks what they show for a rank, a notice and
 * a time. Each test makes one row, passes it a MessageInfo through SetUp and reads its child
 * objects. The row is used again for the next message, so SetUp must also undo what the last one
 * left.
 */
#include "data/GameData.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "social/chat/MessageItem.h"
#include "support/OfflineMenu.h"

using namespace Engine;

using MessageRow = OfflineMenu;

TEST_F(MessageRow, ShowsARankPictureOnlyForAKnownRankAndNoticesLiterally) {
    const Ref<SceneObject> row = Instantiate(Resources::Load<SceneObject>("menu/chat/message-row"));
    const Ref<MessageItem> item = row->GetComponent<MessageItem>();
    const auto& ranks = App::GetGameData().RankingSprites();
    // Rank 1 is tried as a known rank, so there must be at least two pictures.
    ASSERT_GE(ranks.size(), 2u);
    const Ref<SceneObject> rank = row->Find("Info/Rank");

    // The rank comes from another player's message.
    struct Case {
        int rank;
        bool shown;
    };
    // A rank is an index from 0, so size() is the first one past the end. After rank 1 the row
    // already shows a picture, which -1 must hide, and 0 at the end must bring one back.
    for (const Case& test : {Case{1, true}, Case{-1, false}, Case{static_cast<int>(ranks.size()), false},
                             Case{1'000'000, false}, Case{0, true}}) {
        auto info = std::make_shared<MessageItem::MessageInfo>();
        info->rank = test.rank;
        info->message = "hi";
        info->timestamp = App::UtcNow();
        item->SetUp(info);
        EXPECT_EQ(rank->ActiveSelf(), test.shown) << test.rank;
        // The pictures are compared only for known ranks, as the others have no entry in ranks.
        if (test.shown) EXPECT_EQ(rank->GetComponent<Image>()->GetSprite(), ranks[test.rank]);
    }

    // A notice names players from the received message: their names must not become markup.
    auto notice = std::make_shared<MessageItem::MessageInfo>();
    notice->type = 7;
    notice->message = "<color=red>Bia</color> wants to join the clan";
    notice->timestamp = App::UtcNow();
    item->SetUp(notice);
    // With markup off, the color tags appear as plain characters.
    EXPECT_FALSE(row->Find("Text")->GetComponent<Label>()->Markup());
}

TEST_F(MessageRow, ShowsNoDateForAMessageWithoutATime) {
    const Ref<SceneObject> row = Instantiate(Resources::Load<SceneObject>("menu/chat/message-row"));
    const Ref<MessageItem> item = row->GetComponent<MessageItem>();
    const Ref<Label> date = row->Find("Date")->GetComponent<Label>();

    // The timestamp keeps its default value, which counts as having no time.
    auto timeless = std::make_shared<MessageItem::MessageInfo>();
    timeless->message = "hi";
    item->SetUp(timeless);
    EXPECT_EQ(date->Text(), "");

    auto timed = std::make_shared<MessageItem::MessageInfo>();
    timed->message = "hi";
    timed->timestamp = App::UtcNow();
    item->SetUp(timed);
    // Messages carry UTC, while the row shows the hour and minute of the player's local time.
    EXPECT_EQ(date->Text(), timed->timestamp.ToLocalTime().ToString("HH:mm"));
}
