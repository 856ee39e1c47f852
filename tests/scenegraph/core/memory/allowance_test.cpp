/*
 * Tests for KsAllowance: a rule gives a floor, a step added per unit of Widen (100 + 5 * 10 =
 * 150), and a ceiling. The limit saturates at the ceiling instead of overflowing, and Cap can
 * lower it.
 */
#include "scenegraph/core/memory/allowance.h"

#include <gtest/gtest.h>

TEST(Allowance, GrowsWithTheFilesUpToItsCeilingAndSaturates) {
  KsAllowance a(KsAllowanceRule{100, 10, 1000});
  EXPECT_EQ(a.Limit(), 100);
  a.Widen(5);
  EXPECT_EQ(a.Limit(), 150);
  a.Widen(INT64_MAX / 2);  // would overflow without saturation
  EXPECT_EQ(a.Limit(), 1000);
  a.Cap(400);
  EXPECT_EQ(a.Limit(), 400);
  KsAllowance low(KsAllowanceRule{500, 1, 200});
  EXPECT_EQ(low.Limit(), 200);  // a floor above the ceiling is cut to it
}

TEST(Allowance, ChargesSumAndHoldsAreLevels) {
  KsAllowance a(KsAllowanceRule{10, 0, INT64_MAX});
  // Charges add up, and reaching the limit exactly (6 + 4 = 10) still passes; one more fails.
  EXPECT_TRUE(a.Charge(6));
  EXPECT_TRUE(a.Charge(4));
  EXPECT_FALSE(a.Charge(1));
  EXPECT_FALSE(a.Charge(INT64_MAX));  // saturates, stays past
  EXPECT_EQ(a.Used(), INT64_MAX);
  KsAllowance b(KsAllowanceRule{10, 0, INT64_MAX});
  // Hold sets a level rather than adding: 12 fails, a later 3 passes, and Peak keeps 12.
  EXPECT_FALSE(b.Hold(12));
  EXPECT_TRUE(b.Hold(3));
  EXPECT_EQ(b.Peak(), 12);
}
