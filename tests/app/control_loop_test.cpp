/*
 * Runs the control loop on a test editor with one queued key, first without the colour adapter and
 * then with it. Both tests expect the loop to end by an exception: ProgramEnd after the refusal,
 * OutOfKeys once the editor wants a second key.
 */
#include <gtest/gtest.h>

#include "app/control_loop.h"
#include "support/test_platform.h"

namespace kestra {
namespace {

TEST(ControlLoop, WithoutAdapterShowsRefusalBeepsAndEndsAfterOneKey) {
  test::TestEditor t;
  t.display.adapter = false;
  t.key(13, 0x1C);
  EXPECT_THROW(runControlLoop(t.e), ProgramEnd);
  // The queue is empty only if the refusal screen took the key before ending.
  EXPECT_TRUE(t.keyboard.keys.empty());
  ASSERT_EQ(t.display.modes.size(), 1u);
  EXPECT_EQ(t.display.modes[0], DisplayMode::Text);
  ASSERT_EQ(t.tone.tones.size(), 1u);
  EXPECT_EQ(t.tone.tones[0], std::make_pair(800, 4));
  EXPECT_EQ(t.screen.textAt(10, 37, 6), "KESTRA");
  EXPECT_EQ(t.screen.textAt(12, 34, 12), "Version  1.0");
  EXPECT_EQ(t.screen.textAt(20, 12, 57), "THIS PROGRAM REQUIRES THE COLOR/GRAPHICS MONITOR ADAPTER.");
  EXPECT_EQ(t.screen.textAt(25, 28, 26), "Press any key to continue.");
}

TEST(ControlLoop, WithAdapterGoesToGraphicsAndIntoTheEditor) {
  test::TestEditor t;
  t.key(13, 0x1C);  // leaves the title screen
  EXPECT_THROW(runControlLoop(t.e), test::OutOfKeys);
  // Size is asserted first because the next line indexes the second mode.
  ASSERT_EQ(t.display.modes.size(), 2u);
  EXPECT_EQ(t.display.modes[1], DisplayMode::Graphics);
  EXPECT_TRUE(t.tone.tones.empty());
  EXPECT_EQ(t.e.st.hasColorAdapter, 1);
  EXPECT_EQ(t.e.st.currentPage, 1);
  EXPECT_EQ(t.e.st.pageCount, 1);
  // The title is gone: the editing screen has replaced it.
  EXPECT_NE(t.screen.textAt(10, 37, 6), "KESTRA");
}

}  // namespace
}  // namespace kestra
