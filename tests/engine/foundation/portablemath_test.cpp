// Our own exp and log against the C library over a large sample (the worst distance in units
// in the last place is printed), their edge values, and the stored sine table equal to the C
// library's single-precision sines bit for bit on this machine.
#include "engine/foundation/portablemath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "engine/foundation/mathtables.h"

namespace
{
int64_t Ordered(double value)
{
  int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits < 0 ? std::numeric_limits<int64_t>::min() - bits : bits;
}

int64_t UlpDistance(double a, double b)
{
  int64_t const d = Ordered(a) - Ordered(b);
  return d < 0 ? -d : d;
}

template <class Ours, class Theirs>
int64_t WorstDistance(char const* name, double low, double high, Ours ours, Theirs theirs)
{
  std::mt19937_64 generator(20261216);
  std::uniform_real_distribution<double> uniform(low, high);
  int64_t worst = 0;
  double at = 0.0;
  for (int i = 0; i < 1000000; ++i)
  {
    double const x = uniform(generator);
    int64_t const distance = UlpDistance(ours(x), theirs(x));
    if (distance > worst)
    {
      worst = distance;
      at = x;
    }
  }
  std::printf("%s over [%g, %g]: worst %lld ulp at %.17g\n", name, low, high, static_cast<long long>(worst), at);
  return worst;
}
} // namespace

TEST(PortableMath, WithinAFewUnitsOfTheCLibraryOverALargeSample)
{
  auto exp = [](double x) { return PortableMath::Exp(x); };
  auto log = [](double x) { return PortableMath::Log(x); };
  auto cexp = [](double x) { return std::exp(x); };
  auto clog = [](double x) { return std::log(x); };
  // The ranges the simulation uses (log of a chance, exp of days times it) and beyond.
  EXPECT_LE(WorstDistance("exp", -1.0, 1.0, exp, cexp), 2);
  EXPECT_LE(WorstDistance("exp", -700.0, 700.0, exp, cexp), 2);
  EXPECT_LE(WorstDistance("log", 1e-9, 1.0, log, clog), 2);
  EXPECT_LE(WorstDistance("log", 0.5, 2.0, log, clog), 2);
  EXPECT_LE(WorstDistance("log", 1.0, 1e300, log, clog), 2);
}

TEST(PortableMath, EdgeValues)
{
  double const inf = std::numeric_limits<double>::infinity();
  double const nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(PortableMath::Exp(0.0), 1.0);
  EXPECT_EQ(PortableMath::Exp(-1000.0), 0.0);
  EXPECT_EQ(PortableMath::Exp(1000.0), inf);
  EXPECT_EQ(PortableMath::Exp(-inf), 0.0);
  EXPECT_TRUE(std::isnan(PortableMath::Exp(nan)));
  EXPECT_EQ(PortableMath::Log(1.0), 0.0);
  EXPECT_EQ(PortableMath::Log(0.5), -0.6931471805599453);
  EXPECT_EQ(PortableMath::Log(0.0), -inf);
  EXPECT_EQ(PortableMath::Log(inf), inf);
  EXPECT_TRUE(std::isnan(PortableMath::Log(-1.0)));
  EXPECT_TRUE(std::isnan(PortableMath::Log(nan)));
}

TEST(PortableMath, TheSineTableIsTheCLibrarysBitForBit)
{
  CMath::Init();
  for (int i = 0; i < CMath::SINE_TABLE_SIZE; ++i)
  {
    float radians = static_cast<float>(i) * 3.1415927f;
    radians = radians / 180.0f;
    radians = radians * 360.0f;
    radians = radians / 360.0f;
    float const theirs = std::sin(radians);
    EXPECT_EQ(std::memcmp(&theirs, &CMath::_SineTable[i], sizeof theirs), 0) << i;
  }
}
