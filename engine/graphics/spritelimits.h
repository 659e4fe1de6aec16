#pragma once
// Bounds of what a sprite definition may ask for: no texture is wider or higher than the
// largest extent, so no frame, size or border needs more. A value beyond them is read as its
// nearest bound with one warning naming the file and line.

#include <cstdint>

#include "engine/foundation/vector.h"

class CReader;

namespace SpriteLimits
{
constexpr int MAX_EXTENT = 16384;
constexpr unsigned int MAX_FRAMES = 16384;

// The value within [low, high]; outside, the bound and a warning naming what was read.
int64_t Bounded(CReader& reader, int64_t value, int64_t low, int64_t high, char const* what);
// noOfFrames: 0 (one frame) up to MAX_FRAMES.
void ClampFrames(CReader& reader, unsigned int& frames);
void ClampFrames(CReader& reader, int& frames);
// A size or border: each component from 0 up to MAX_EXTENT.
void ClampExtent(CReader& reader, CPoint<int>& point, char const* what);
}  // namespace SpriteLimits
