// The value cache: equal values change nothing, a larger value grows the buffer, a shorter
// one keeps the tail of the longer, and a shared parameter hands its values to its children.
#include <gtest/gtest.h>

#include <cstring>

#include "layerlog.h"
#include "platform/d3dxeffect/effectparameter.h"

using namespace Halvik;

namespace {

// The version belongs to the parameter, while the counter behind the pointer is the caller's and
// can gather changes from elsewhere. Both must stay at 1 after the second, equal Set.
TEST(EffectParameter, OnlyAChangedValueCountsAVersion) {
  uint64_t changes = 0;
  QLDX_CachedShaderParameter p(kQLDXNoValue, nullptr, &changes);
  const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
  p.Set(m, kQLDXMatrix, 64);
  p.Set(m, kQLDXMatrix, 64);
  EXPECT_EQ(p.Version(), 1u);
  EXPECT_TRUE(p.Dirty());
  EXPECT_EQ(changes, 1u);
  float changed[16];
  std::memcpy(changed, m, sizeof m);
  // One differing float out of sixteen is enough to count as a change.
  changed[13] = 2;
  p.Set(changed, kQLDXMatrix, 64);
  EXPECT_EQ(p.Version(), 2u);
  EXPECT_EQ(p.Size(), 64u);
}

TEST(EffectParameter, AShorterValueKeepsTheTailOfALongerOne) {
  // The log has to be redirected before the Set calls, because the warning is counted in this
  // process's own file.
  UseOwnLayerLog();
  QLDX_CachedShaderParameter p(kQLDXNoValue, nullptr, nullptr);
  const float four[16] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
  const float two[8] = {5, 5, 5, 5, 6, 6, 6, 6};
  p.Set(four, kQLDXVectorArray, 64);
  // The 32 bytes overwrite floats 0 to 7 and leave 8 to 15 alone, so data[4] is the new 6 and
  // data[12] the old 4. The size stays at 64.
  p.Set(two, kQLDXVectorArray, 32);
  EXPECT_EQ(p.Size(), 64u);
  const float* data = reinterpret_cast<const float*>(p.Data());
  EXPECT_EQ(data[4], 6.0f);
  EXPECT_EQ(data[12], 4.0f);
  QLDX_CachedShaderParameter raw(kQLDXNoValue, nullptr, nullptr);
  const uint8_t bytes[6] = {};
  // Six bytes are not a whole number of four-byte floats, which logs the warning once.
  raw.Set(bytes, kQLDXRaw, 6);
  EXPECT_EQ(LayerLogCount("Warning: size of buffer in SetValue in shader is not a multiply of sizeof(float)"), 1);
}

TEST(EffectParameter, ASharedParameterHandsValuesToItsChildren) {
  uint64_t a = 0, b = 0;
  auto* shared = new QLDX_CachedShaderParameter(kQLDXNoValue, nullptr, nullptr);
  QLDX_CachedShaderParameter* first = shared->MakeChildConnectedToParam(nullptr, &a);
  const float value = 3;
  shared->Set(&value, kQLDXFloat, 4);
  QLDX_CachedShaderParameter* late = shared->MakeChildConnectedToParam(nullptr, &b);
  EXPECT_EQ(first->Version(), 1u);
  EXPECT_EQ(late->Version(), 0u) << "a child made later waits for the next value";
  const float next = 4;
  shared->Set(&next, kQLDXFloat, 4);
  EXPECT_EQ(late->Version(), 1u);
  // The first child was there for both values, 3 and 4, so its counter stands at 2.
  EXPECT_EQ(a, 2u);
  // A deleted child takes itself off the parent's list. The parent does not own its children:
  // deleting it only clears their Parent(), so the late child must still be deleted here.
  delete first;
  EXPECT_EQ(shared->Children().size(), 1u);
  delete shared;
  EXPECT_EQ(late->Parent(), nullptr);
  delete late;
}

}  // namespace
