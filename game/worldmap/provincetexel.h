#pragma once
// Every vertex that shows a province's map-mode colour carries the province's texel in the
// 256 x 16 colour texture: one texel per id, the low byte across and the next four bits down,
// sampled at the texel's centre. The texture holds 4,096 ids, which is why the drawn map
// refuses maps with more.

#include "engine/foundation/vector.h"

constexpr int PROVINCE_TEXEL_COLUMNS = 256;
constexpr int PROVINCE_TEXEL_ROWS = 16;
constexpr int MAX_DRAWN_PROVINCE_IDS = PROVINCE_TEXEL_COLUMNS * PROVINCE_TEXEL_ROWS;

// (u, v) of a province id below MAX_DRAWN_PROVINCE_IDS.
inline CVector2<float> ProvinceTexel(int id)
{
  return CVector2<float>(static_cast<float>(id & 255) / 256.0f + 1.0f / 512.0f,
                         static_cast<float>((id >> 8) & 255) / 16.0f + 1.0f / 32.0f);
}
