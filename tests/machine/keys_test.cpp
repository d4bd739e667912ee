// keys_test.cpp — the key table and the key reader.
#include "machine/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "machine_probe.h"

namespace vorlix {
namespace {

// An extended key arrives as a zero byte followed by its scan code; `code` is the single value
// ReadKey makes of the two.
struct ExtendedKey {
    const char* name;
    std::uint8_t scan;
    std::uint8_t code;
};

// The codes share the range of the control letters, so Up and Ctrl-E both give 5.
constexpr ExtendedKey KeyTable[] = {
    {"Home", 0x47, 1},  {"F1", 0x3B, 2},   {"PgDn", 0x51, 3},  {"Right", 0x4D, 4},
    {"Up", 0x48, 5},    {"End", 0x4F, 6},  {"Del", 0x53, 7},   {"PgUp", 0x49, 18},
    {"Left", 0x4B, 19}, {"Ins", 0x52, 22}, {"Down", 0x50, 24},
};

// There is no frontend to supply keys, so a test must push its bytes before it reads. Initialising
// again afterwards keeps leftover keys from the next test.
class KeyReader : public ::testing::Test {
protected:
    void SetUp() override { InitMachine(nullptr); }
    void TearDown() override { InitMachine(nullptr); }
};

TEST_F(KeyReader, FoldsTheExtendedKeysOfTheTable) {
    for (const ExtendedKey& key : KeyTable) {
        SCOPED_TRACE(key.name);
        const char bytes[2] = {0, static_cast<char>(key.scan)};
        ASSERT_TRUE(PushKeyBytes(std::string_view(bytes, 2)));
        // ReadKey must take both bytes; a scan byte left in the queue would be read as the next
        // key.
        EXPECT_EQ(ReadKey(), key.code);
        EXPECT_EQ(ExtendedKeyCode(key.scan), key.code);
    }
}

TEST_F(KeyReader, GivesZeroForEveryOtherExtendedKey) {
    int known = 0;
    for (int scan = 0; scan < 256; ++scan) {
        const std::uint8_t code = ExtendedKeyCode(static_cast<std::uint8_t>(scan));
        if (code != 0) {
            ++known;
            continue;
        }
        const char bytes[2] = {0, static_cast<char>(scan)};
        ASSERT_TRUE(PushKeyBytes(std::string_view(bytes, 2)));
        EXPECT_EQ(ReadKey(), 0) << scan;
    }
    // Together with the table test, the count of 11 shows that no scan code outside the table has
    // a code.
    EXPECT_EQ(known, 11);
    const char f2[2] = {0, 0x3C};
    ASSERT_TRUE(PushKeyBytes(std::string_view(f2, 2)));
    EXPECT_EQ(ReadKey(), 0);
}

TEST_F(KeyReader, GivesOrdinaryKeysUnchangedSoControlLettersActAsKeys) {
    // The loop starts at 1 because a zero byte announces an extended key. From 128 on the char may
    // be negative, yet the key must come back as 128 to 255.
    for (int code = 1; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        ASSERT_TRUE(PushKeyBytes(std::string_view(&byte, 1)));
        EXPECT_EQ(ReadKey(), code);
    }
    ASSERT_TRUE(PushKeyBytes("\x05\x01\x18"));  // Ctrl-E, Ctrl-A, Ctrl-X
    EXPECT_EQ(ReadKey(), KeyUp);
    EXPECT_EQ(ReadKey(), KeyHome);
    EXPECT_EQ(ReadKey(), KeyDown);
}

}  // namespace
}  // namespace vorlix
