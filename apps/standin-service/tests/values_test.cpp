/*
 * Checks the validators and time parsers against fixed inputs, judging birth dates against a fixed
 * now of noon UTC on 2026-06-15.
 */
#include "values.h"

#include <gtest/gtest.h>

#include "time_text.h"

namespace kova {
namespace {

TEST(Values, BirthDatesFollowTheAgeRule) {
  const auto now = *parseUtc("2026-06-15T12:00:00Z");
  struct Case {
    std::string text;
    BirthDateCheck expected;
  };
  // 2013-06-14 is thirteen years and a day old, so valid. Wrong field order or missing zero
  // padding gives BadShape; an impossible date gives OutOfRange.
  const std::vector<Case> cases = {
      {"2000-01-13", BirthDateCheck::Valid},
      {"2013-06-14", BirthDateCheck::Valid},       // 13 years and a day
      {"2014-06-15", BirthDateCheck::OutOfRange},  // twelve years
      {"2027-01-01", BirthDateCheck::OutOfRange},  // not born yet
      {"1905-01-01", BirthDateCheck::OutOfRange},  // over 120
      {"2000-13-01", BirthDateCheck::OutOfRange},  // no such month
      {"2001-02-29", BirthDateCheck::OutOfRange},  // no such day
      {"13-01-2000", BirthDateCheck::BadShape},
      {"2000-1-13", BirthDateCheck::BadShape},
  };
  for (const auto& c : cases) EXPECT_EQ(checkBirthDate(c.text, now), c.expected) << c.text;
}

TEST(Values, WireShapes) {
  EXPECT_TRUE(isEmailAddress("first.last+tag@sub.example.org"));
  EXPECT_FALSE(isEmailAddress("two@@example.org"));
  EXPECT_FALSE(isEmailAddress(".lead@example.org"));
  EXPECT_FALSE(isEmailAddress("no-tld@example"));
  EXPECT_TRUE(isUuid("6f1c2a8e-3b1d-4c1e-9f7a-1b2c3d4e5f60"));
  // Differs from the accepted id only in the first digit of the third group, 9 instead of 4.
  EXPECT_FALSE(isUuid("6f1c2a8e-3b1d-9c1e-9f7a-1b2c3d4e5f60"));
  EXPECT_TRUE(isTimeZoneName("America/Argentina/Buenos_Aires"));
  EXPECT_FALSE(isTimeZoneName("../../etc/passwd"));
  EXPECT_FALSE(isTimeZoneName("Europe/Atlantis"));
  EXPECT_TRUE(isE164Phone("+15551234567"));
  EXPECT_FALSE(isE164Phone("+0551234567"));
  EXPECT_FALSE(isE164Phone("+12345"));
  // a, é and € count one unit each and the emoji counts two, giving 5.
  EXPECT_EQ(utf16Length("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 5u);  // a é € and one emoji
  EXPECT_EQ(formatUtc(*parseUtc("2026-01-06T07:30Z")), "2026-01-06T07:30:00.000Z");
  EXPECT_FALSE(parseUtc("2026-02-30T07:30:00Z"));
  EXPECT_FALSE(parseUtc("2026-01-06T07:30:00+02:00"));
  // 07:30 is 7 × 60 + 30 = 450 minutes. Hours need two digits and must stay below 24.
  EXPECT_EQ(parseLocalTime("07:30"), 450);
  EXPECT_FALSE(parseLocalTime("7:30"));
  EXPECT_FALSE(parseLocalTime("24:00"));
}

}  // namespace
}  // namespace kova
