/*
 * Pins the byte layout that NetworkWriter produces and NetworkReader takes back. The expected
 * bytes are spelled out, so a change made alike to both sides still fails here. Further tests feed
 * the reader bytes that do not fit and follow a writer's contents through growth, copies and
 * moves.
 */
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

using namespace Engine;
using Bytes = std::vector<uint8_t>;
using testing::ElementsAreArray;

TEST(NetworkWire, PackedNumbersAtTheEdgesOfEachWidth) {
    // Neighbouring values straddle the points where the encoding grows. Up to 240 the value is its
    // own byte. 2287 gives 2287 - 240 = 2047 = 0x7FF, so the first byte is 241 + 7 = 0xF8 and the
    // second 0xFF. From 2288 the prefix 0xF9 is followed by value - 2288 in two bytes, and from
    // 67824 a prefix is followed by the value itself, lowest byte first.
    const std::pair<uint32_t, Bytes> cases[] = {
        {240, {0xF0}},
        {241, {0xF1, 0x01}},
        {2287, {0xF8, 0xFF}},
        {2288, {0xF9, 0x00, 0x00}},
        {67823, {0xF9, 0xFF, 0xFF}},
        {67824, {0xFA, 0xF0, 0x08, 0x01}},
        {0x1000000, {0xFB, 0x00, 0x00, 0x00, 0x01}},
        {0xFFFFFFFF, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [value, bytes] : cases) {
        NetworkWriter writer;
        writer.WritePacked(value);
        EXPECT_THAT(writer.Bytes(), ElementsAreArray(bytes)) << value;
        EXPECT_EQ(NetworkReader(bytes).ReadPacked(), value);
    }
}

TEST(NetworkWire, ValuesAreWrittenByTheirType) {
    enum class Mode : uint8_t { Second = 2 };
    NetworkWriter writer;
    writer.Write(int16_t{-2}, true, 4.5f, Mode::Second, "é");
    // The enum takes four bytes although its underlying type has one. The text is preceded by its
    // length in bytes, not characters: "é" counts as 2.
    EXPECT_THAT(writer.Bytes(), ElementsAreArray(Bytes{0xFE, 0xFF, 1, 0, 0, 0x90, 0x40, 2, 0, 0, 0, 2, 0, 0xC3, 0xA9}));

    NetworkReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadFloat(), 4.5f);
    EXPECT_EQ(reader.Read<Mode>(), Mode::Second);
    EXPECT_EQ(reader.ReadText(), "é");
    EXPECT_THROW(reader.ReadByte(), MalformedPacket);
}

TEST(NetworkWire, RefusesWhatDoesNotFit) {
    EXPECT_ANY_THROW(NetworkWriter().WriteText(std::string(32768, 'x')));
    EXPECT_THROW(NetworkReader(Bytes{5, 0, 'a'}).ReadText(), MalformedPacket);
    // 252 lies just past 0xFB, the highest prefix in the cases above. Five bytes follow it, so the
    // refusal is not for want of data.
    EXPECT_THROW(NetworkReader(Bytes{252, 0, 0, 0, 0, 0}).ReadPacked(), MalformedPacket);
    EXPECT_FALSE(NetworkReader(Bytes{2}).ReadBool());
}

// A writer holds more room than it has written: only what it wrote is its message, through growth, copies and moves.
TEST(NetworkWire, AMessageIsWhatWasWrittenThroughGrowthCopiesAndMoves) {
    NetworkWriter writer;
    Bytes expected;
    // Going past 255 makes the high byte matter as well.
    for (int i = 0; i < 300; ++i) {
        writer.WriteUInt16(static_cast<uint16_t>(i));
        expected.push_back(static_cast<uint8_t>(i));
        expected.push_back(static_cast<uint8_t>(i >> 8));
    }
    writer.WriteBytes({});
    EXPECT_THAT(writer.Bytes(), ElementsAreArray(expected));

    NetworkWriter copy = writer;
    copy.WriteByte(7);
    EXPECT_EQ(copy.Size(), expected.size() + 1);
    EXPECT_EQ(writer.Size(), expected.size());

    NetworkWriter moved = std::move(writer);
    EXPECT_THAT(moved.Bytes(), ElementsAreArray(expected));
    EXPECT_EQ(writer.Size(), 0u); // NOLINT(bugprone-use-after-move): a moved-from writer starts again empty
    writer.WriteByte(9);
    EXPECT_THAT(writer.Bytes(), ElementsAreArray(Bytes{9}));

    moved = std::move(copy);
    EXPECT_EQ(moved.Size(), expected.size() + 1);
    EXPECT_EQ(moved.Bytes().back(), 7);
    EXPECT_EQ(copy.Size(), 0u); // NOLINT(bugprone-use-after-move)
    // Moving a writer onto itself must leave its 601 bytes in place.
    NetworkWriter& same = moved;
    moved = std::move(same);
    EXPECT_EQ(moved.Size(), expected.size() + 1);
    EXPECT_EQ(moved.Bytes().front(), 0);
}
