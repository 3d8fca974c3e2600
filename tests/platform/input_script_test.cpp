// Input scripts: pointer events with an optional finger number.
#include <gtest/gtest.h>

#include "platform/InputScript.h"

using platform::InputEvent;
using platform::InputScript;

TEST(InputScript, PointerEventsTakeAnOptionalFingerAndRefuseABadOne) {
  std::string error;
  // The optional finger is the last column: "3 down 10 20 1" is finger 1 at 10,20. Two lines share
  // the number 3, so at(3) must hold both, in script order.
  auto script = InputScript::parse("3 down 10 20 1\n3 down 30 40\n4 move 11 21 1\n5 tap 5 6 2\n", &error);
  ASSERT_TRUE(script) << error;
  const auto* three = script->at(3);
  ASSERT_TRUE(three && three->size() == 2);
  EXPECT_EQ((*three)[0].finger, 1);
  EXPECT_EQ((*three)[1].finger, 0) << "no number: the first finger";
  EXPECT_EQ(script->at(4)->front().finger, 1);
  // A tap's release belongs to the same finger.
  EXPECT_EQ(script->at(5)->front().finger, 2);
  // No script line names 6: the tap at 5 also puts an Up there.
  ASSERT_TRUE(script->at(6));
  EXPECT_EQ(script->at(6)->front().kind, InputEvent::Kind::Up);
  EXPECT_EQ(script->at(6)->front().finger, 2);

  // Negative, non-numeric, fractional and too large for a 32-bit int.
  for (const char* bad : {"1 down 1 2 -1\n", "1 down 1 2 x\n", "1 up 1 2 1.5\n", "1 move 1 2 99999999999\n"}) {
    EXPECT_FALSE(InputScript::parse(bad, &error)) << bad;
    EXPECT_NE(error.find("a finger is a whole number"), std::string::npos) << error;
  }
}
