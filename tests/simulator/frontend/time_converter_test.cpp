/*
 * Tests the time formatters. TTimeConverterHHMMSS writes hours, minutes and seconds, with a minus
 * sign for negative times and hours that do not wrap at a day, and it truncates real times to
 * milliseconds. TTimeConverterUT writes plain numbers. FormatoHHNNSSZZZ formats a count of
 * milliseconds in the same layout. Edge cases include the most negative 32- and 64-bit values, NaN
 * and a huge real that must not overflow.
 */
#include "simulator/frontend/time_converter.h"

#include <gtest/gtest.h>

#include <limits>

#include "simulator/frontend/time_converter_hhmmss.h"
#include "simulator/frontend/time_converter_ut.h"

namespace kavrel {
namespace {

TEST(TTimeConverterHHMMSS, IntegerTimes) {
  const TTimeConverterHHMMSS c;
  const struct {
    int64_t t;
    const char* texto;
  } casos[] = {
      {0, "00:00:00"},      {3725, "01:02:05"},   {-61, "-00:01:01"},
      {-5, "-00:00:05"},    {360000, "100:00:00"}, {std::numeric_limits<int32_t>::min(), "-596523:14:08"},
      // Engine times are 64-bit: past 2^31 and down to the most negative value.
      {3000000000, "833333:20:00"}, {std::numeric_limits<int64_t>::min(), "-2562047788015215:30:08"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.t);
    // For example, 3725 is 3600 + 120 + 5, which gives 1 hour, 2 minutes and 5 seconds, written as
    // 01:02:05.
    EXPECT_EQ(c.uTimeToStr(k.t), k.texto);
  }
}

TEST(TTimeConverterHHMMSS, RealTimesTruncateToMilliseconds) {
  const TTimeConverterHHMMSS c;
  const struct {
    double x;
    const char* texto;
  } casos[] = {
      {75.25, "00:01:15.250"}, {0.0009, "00:00:00.000"}, {59.9999, "00:00:59.999"},
      {-1.5, "-00:00:01.500"}, {90000.0, "25:00:00.000"},  // a day or more is not wrapped
      {std::numeric_limits<double>::quiet_NaN(), "00:00:00.000"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.x);
    // Truncation, not rounding: 59.9999 keeps .999, and 0.0009 gives .000.
    EXPECT_EQ(c.uTimeRealToStr(k.x), k.texto);
  }
  EXPECT_EQ(c.uTimeRealToStr(1e300).substr(0, 1), "2");  // saturates instead of overflowing
}

TEST(TTimeConverterUT, PlainNumbers) {
  const TTimeConverterUT c;
  EXPECT_EQ(c.uTimeToStr(-42), "-42");
  EXPECT_EQ(c.uTimeToStr(4294967296), "4294967296");
  EXPECT_EQ(c.uTimeRealToStr(12.5), "12.5");
  EXPECT_EQ(c.uTimeRealToStr(0), "0");
  // Reals are written with up to 15 significant digits and no trailing zeros, as 1/3 and 12.5
  // show.
  EXPECT_EQ(c.uTimeRealToStr(1.0 / 3), "0.333333333333333");
}

TEST(FormatoHHNNSSZZZ, Milliseconds) {
  // 2045 splits into 2 seconds and 45 milliseconds, with the milliseconds padded to three digits.
  EXPECT_EQ(FormatoHHNNSSZZZ(2045), "00:00:02.045");
  EXPECT_EQ(FormatoHHNNSSZZZ(75250), "00:01:15.250");
  EXPECT_EQ(FormatoHHNNSSZZZ(-1), "-00:00:00.001");
  // The most negative count has no positive counterpart, yet the result still starts with a minus
  // sign followed by digits.
  EXPECT_EQ(FormatoHHNNSSZZZ(std::numeric_limits<int64_t>::min()).substr(0, 2), "-2");
}

}  // namespace
}  // namespace kavrel
