// The desktop's tilt: a sensor's m/s^2 become g, and without a sensor the arrow keys tilt a
// virtual device by 0.8 g (opposite keys cancel, nothing held is level).
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Accelerometer.h"

namespace {

using desktop::Accelerometer;

TEST(DesktopTilt, ArrowKeysTiltTheVirtualDevice) {
    const struct {
        bool up, down, left, right;
        double x, y;
    } cases[] = {
        {false, false, false, false, 0, 0},   {true, false, false, false, 0, 0.8},
        {false, true, false, false, 0, -0.8}, {false, false, true, false, -0.8, 0},
        {false, false, false, true, 0.8, 0},  {true, false, false, true, 0.8, 0.8},
        {true, true, false, false, 0, 0},     {false, false, true, true, 0, 0},
        {true, true, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right);
        const eng::Acceleration a = Accelerometer::fromKeys(c.up, c.down, c.left, c.right);
        EXPECT_DOUBLE_EQ(a.x, c.x);
        EXPECT_DOUBLE_EQ(a.y, c.y);
        EXPECT_DOUBLE_EQ(a.z, 0.0);
    }
}

// The steps share one device and build on each other: a key stays held across samples until it is
// released, so their order matters.
TEST(DesktopTilt, TheVirtualDeviceFollowsTheArrowKeysItIsTold) {
    Accelerometer device;  // not opened: no sensor
    EXPECT_TRUE(device.setKey(eng::KeyCode::Up, true));
    EXPECT_DOUBLE_EQ(device.sample(1.5).y, 0.8);
    // The timestamp is the time passed to sample(), handed back unchanged.
    EXPECT_DOUBLE_EQ(device.sample(1.5).timestamp, 1.5);
    EXPECT_TRUE(device.setKey(eng::KeyCode::Left, true));
    EXPECT_DOUBLE_EQ(device.sample(0).x, -0.8);
    EXPECT_TRUE(device.setKey(eng::KeyCode::Up, false));
    EXPECT_TRUE(device.setKey(eng::KeyCode::Left, false));
    EXPECT_DOUBLE_EQ(device.sample(0).x, 0.0);
    EXPECT_DOUBLE_EQ(device.sample(0).y, 0.0);
    // The result tells whether the key was an arrow; a refused key must leave the tilt level.
    EXPECT_FALSE(device.setKey(eng::KeyCode::Back, true)) << "only the arrows tilt";
    EXPECT_DOUBLE_EQ(device.sample(0).y, 0.0);
}

TEST(DesktopTilt, SensorReadingsInMetresPerSecondSquaredBecomeG) {
    const float lying[3] = {0.0f, 0.0f, -9.80665f};
    const eng::Acceleration flat = Accelerometer::fromSensor(lying);
    EXPECT_NEAR(flat.x, 0.0, 1e-9);
    // The inputs are floats and 9.80665f is rounded, so the tolerance is wider than for the exact
    // zero above.
    EXPECT_NEAR(flat.z, -1.0, 1e-6);
    // Dividing by 9.80665 gives 0.5, -0.25 and 2; three different values would also expose swapped
    // axes, a lost sign or clamping at 1 g.
    const float tilted[3] = {4.903325f, -2.4516625f, 19.6133f};
    const eng::Acceleration t = Accelerometer::fromSensor(tilted);
    EXPECT_NEAR(t.x, 0.5, 1e-6);
    EXPECT_NEAR(t.y, -0.25, 1e-6);
    EXPECT_NEAR(t.z, 2.0, 1e-6);
}

}  // namespace
