#pragma once
// Exponential and logarithm in plain IEEE double operations (additions, products,
// quotients, exact scaling by powers of two; no fused multiply-add), so that every machine
// computes the same bits. The C library's functions promise no last bit across versions or
// processors, and the simulation's lockstep compares what machines computed. Accuracy is
// within a few units in the last place of double, far below what a float result keeps.

namespace PortableMath
{
// e to the power x; 0 below the smallest double, infinity above the largest; NaN stays NaN.
double Exp(double x);
// The natural logarithm; minus infinity at 0, NaN below 0, infinity at infinity.
double Log(double x);
}
