// The treatment rooms' pure arithmetic: the return flight's time and the wear of a dirt piece.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "TreatmentRoom.h"

TEST(RoomArithmetic, ToolsFlyBackAtAThousandUnitsPerSecond) {
    const struct {
        float distance;
        double seconds;
    } cases[] = {{0.0f, 0.0}, {500.0f, 0.5}, {1000.0f, 1.0}, {123.0f, 0.123}};
    for (const auto& c : cases)
        EXPECT_NEAR(TreatmentRoom::returnTime(c.distance), c.seconds, 1e-9) << c.distance;
}

TEST(RoomArithmetic, APieceWearsAwayOnTheTwoHundredAndTwentySixthEvent) {
    uint8_t opacity = 255;
    int events = 0;
    while (!TreatmentRoom::wornAway(opacity)) {
        opacity = TreatmentRoom::wornOpacity(opacity);
        ++events;
    }
    EXPECT_EQ(events, 226);
    EXPECT_EQ(opacity, 29);
    // A piece already at 0 stays at 0 rather than wrapping round to 255.
    EXPECT_EQ(TreatmentRoom::wornOpacity(0), 0);
}
