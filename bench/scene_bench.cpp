// The per-frame cost of a scene's bookkeeping: bringing every absolute matrix of a graphics
// set up to date (10,000 objects three levels deep: 100 under the root, 9 under each of those,
// 10 under each of them) and testing 10,000 bounding spheres against a display window's
// frustum. Targets: under 1 ms a walk, under 0.2 ms for the sphere tests.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/object3d.h"

namespace
{
constexpr int kTop = 100, kMiddle = 9, kLeaves = 10;

// A small linear congruential sequence: the scene's layout only, no game state.
struct CLayout
{
  uint32_t state = 12345;
  float Next(float range)
  {
    state = state * 1664525u + 1013904223u;
    return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * range;
  }
};

void Place(C3dObject& object, CLayout& layout, float range)
{
  object.SetWorldMatrix(layout.Next(3.0f), layout.Next(3.0f), layout.Next(3.0f),
                        CVector3<float>(layout.Next(range), layout.Next(range), layout.Next(range)));
}

void MaintainConstraints(benchmark::State& state)
{
  CGraphicsSet set;
  CLayout layout;
  int count = 0;
  for (int i = 0; i < kTop; ++i)
  {
    auto* top = new C3dObject();
    Place(*top, layout, 1000.0f);
    set.Add3dObject(top);
    ++count;
    for (int j = 0; j < kMiddle; ++j)
    {
      auto* middle = new C3dObject();
      Place(*middle, layout, 50.0f);
      middle->AttachTo(top);
      ++count;
      for (int k = 0; k < kLeaves; ++k)
      {
        auto* leaf = new C3dObject();
        Place(*leaf, layout, 5.0f);
        leaf->AttachTo(middle);
        ++count;
      }
    }
  }
  for (auto _ : state)
  {
    set.MaintainConstraints();
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = count;
  // The set deletes only its top objects; the rest hang under them.
  std::vector<CGraphicalObject*> below;
  for (auto const& entry : set.Get3dObjects())
    for (CGraphicalObject* middle = entry.first->GetChildLink(); middle != nullptr; middle = middle->GetSiblingsLink())
    {
      below.push_back(middle);
      for (CGraphicalObject* leaf = middle->GetChildLink(); leaf != nullptr; leaf = leaf->GetSiblingsLink())
        below.push_back(leaf);
    }
  for (auto it = below.rbegin(); it != below.rend(); ++it)
    delete *it;
}
BENCHMARK(MaintainConstraints)->Unit(benchmark::kMicrosecond);

void SphereTests(benchmark::State& state)
{
  CDisplayWindow window(CRect<unsigned short>(0, 0, 1024, 768), CVector3<float>(0, 50, -100),
                        CVector3<float>(0, 0, 0), CVector3<float>(0, 1, 0), false, 0.785f, 1024.0f / 768.0f, 1.0f,
                        1000.0f, true);
  CLayout layout;
  std::vector<Windows::D3DXVECTOR3> centres(10000);
  for (auto& centre : centres)
    centre = Windows::D3DXVECTOR3(layout.Next(800.0f), layout.Next(200.0f), layout.Next(800.0f));
  int inside = 0;
  for (auto _ : state)
  {
    inside = 0;
    for (auto const& centre : centres)
      inside += window.InFrustum(centre, 2.0f) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  state.counters["spheres"] = static_cast<double>(centres.size());
  state.counters["inside"] = inside;
}
BENCHMARK(SphereTests)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
