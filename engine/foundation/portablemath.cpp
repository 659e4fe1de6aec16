#include "engine/foundation/portablemath.h"

#include <cmath>

namespace
{
// ln 2 as a head with trailing zero bits (so that k times it is exact for every k these
// functions meet) and the rest.
constexpr double LN2_HI = 6.93147180369123816490e-01;
constexpr double LN2_LO = 1.90821492927058770002e-10;

} // namespace

namespace PortableMath
{
double Exp(double x)
{
  if (x != x)
    return x;
  if (x > 709.782712893384)
    return HUGE_VAL;
  if (x < -745.1332191019412)
    return 0.0;
  // x = k ln 2 + r with |r| <= ln 2 / 2; e^r by its series, Horner from the highest term.
  double const k = std::nearbyint(x / (LN2_HI + LN2_LO));
  double const r = (x - k * LN2_HI) - k * LN2_LO;
  double sum = 1.0;
  for (int n = 20; n >= 1; --n)
    sum = 1.0 + sum * r / static_cast<double>(n);
  return std::ldexp(sum, static_cast<int>(k));
}

double Log(double x)
{
  if (x != x || x < 0.0)
    return std::nan("");
  if (x == 0.0)
    return -HUGE_VAL;
  if (x == HUGE_VAL)
    return x;
  // x = m 2^e with m in [sqrt(1/2), sqrt(2)); log m = 2 atanh(f), f = (m - 1) / (m + 1).
  int e = 0;
  double m = std::frexp(x, &e);  // [0.5, 1)
  if (m < 0.70710678118654752440)
  {
    m = m * 2.0;
    --e;
  }
  double const f = (m - 1.0) / (m + 1.0);
  double const f2 = f * f;
  double sum = 0.0;
  for (int n = 41; n >= 3; n -= 2)
    sum = (sum + 1.0 / static_cast<double>(n)) * f2;
  double const atanh2 = 2.0 * f + 2.0 * f * sum;
  double const k = static_cast<double>(e);
  return (k * LN2_HI + (atanh2 + k * LN2_LO));
}

}
