// The texture table's slots and counts, the texture buckets' order, the vertex containers'
// buffer sizes and draw calls, and the device owner's values computed without a device
// (multisampling, gamma).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/graphicssettings.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/primitivescontainer.h"
#include "engine/graphics/texturehandler.h"
#include "forwardingdevice.h"

namespace
{
// Names that are no file: they take slots without textures.
CString Missing(int i)
{
  // Each index gives a different name, so a loop over indices asks for a new slot every time,
  // while repeating an index asks for one already held.
  return CString("no/such/texture_" + std::to_string(i) + ".dds");
}
} // namespace

TEST(TextureHandler, SlotsCountHoldsAndSearchOnFromTheLastTaken)
{
  CTextureHandler handler;
  int a = handler.AddTexture(Missing(1), false);
  int b = handler.AddTexture(Missing(2), false);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(handler.AddTexture(Missing(1), false), a) << "a held name answers its slot";
  EXPECT_EQ(handler.GetCount(a), 2);
  EXPECT_EQ(handler.GetTextureNumber(Missing(1)), a);
  EXPECT_EQ(handler.GetTextureNumber(Missing(9)), -1);
  // Two adds of the same name left two holds, so the slot needs two removals before it empties.
  // The first goes by number and the second by name, and each takes one hold away.
  handler.RemoveTexture(a);
  EXPECT_EQ(handler.GetTextureNumber(Missing(1)), a) << "one hold is left";
  handler.RemoveTexture(Missing(1));
  EXPECT_EQ(handler.GetTextureNumber(Missing(1)), -1);
  EXPECT_EQ(handler.GetCount(a), 0);
  // The search resumes after the last slot taken, b, so the new name lands on b + 1 although slot
  // a is free again.
  EXPECT_EQ(handler.AddTexture(Missing(3), false), b + 1) << "the freed slot is not the next one";
  // Only occupied slots count: b and the one just taken, not the freed a.
  EXPECT_EQ(handler.GetNumberOfTextures(), 2);
  for (int number : {-1, 1000, 5000})
  {
    EXPECT_EQ(handler.GetTexture(number), nullptr);
    EXPECT_EQ(handler.GetSize(number), CVector2<int>(0, 0));
    handler.RemoveTexture(number);  // ignored
  }
  EXPECT_EQ(handler.GetTexture(a), nullptr) << "a missing file has no texture";
}

TEST(TextureHandler, AFullTableAnswersNoSlotAndStoresNothing)
{
  CTextureHandler handler;
  // Names must all differ here, because a repeated one would only add a hold and leave the table
  // short of full.
  for (int i = 0; i < CTextureHandler::SLOTS; ++i)
    ASSERT_GE(handler.AddTexture(Missing(i), false), 0);
  EXPECT_EQ(handler.AddTexture(CString("one/too/many.dds"), false), -1);
  EXPECT_EQ(handler.GetTextureNumber(CString("one/too/many.dds")), -1);
  EXPECT_EQ(handler.GetNumberOfTextures(), CTextureHandler::SLOTS);
  // The slot number is read before the removal; afterwards the name is no longer found and the
  // lookup answers -1.
  int freed = handler.GetTextureNumber(Missing(500));
  handler.RemoveTexture(Missing(500));
  // With one slot free in the middle of the table, the search has to go round past the end to
  // reach it instead of giving up there.
  EXPECT_EQ(handler.AddTexture(CString("one/too/many.dds"), false), freed) << "the one free slot";
}

TEST(TextureBuckets, AscendingTextureThenTheOrderBucketed)
{
  CDynamicTextureBuckets buckets;
  C2dObject first(CVector2<unsigned short>(1, 1)), second(CVector2<unsigned short>(1, 1));
  // The highest texture number goes in first, so insertion order alone would fail the check. The
  // render block numbers 0, 1, 2 record the order of the calls.
  buckets.Bucketing(7, &first, 0);
  buckets.Bucketing(3, &second, 1);
  buckets.Bucketing(3, &first, 2);
  std::vector<unsigned int> order;
  for (auto const& [texture, bucket] : buckets.GetBuckets())
    for (auto const& entry : bucket.Objects)
      order.push_back(texture * 10 + entry.nRenderBlock);
  // Each entry is texture * 10 + render block: texture 3 gives 31 and 32 in the order they were
  // bucketed, then texture 7 gives 70.
  EXPECT_EQ(order, (std::vector<unsigned int>{31, 32, 70}));
}

namespace
{
// Records buffer creation and draws; buffers are never made.
class CDrawRecorder : public CForwardingDevice
{
public:
  // Success is reported while the out pointer stays untouched, so the tests see only the sizes and
  // flags the container asked for.
  Windows::HRESULT CreateVertexBuffer(Windows::UINT length, Windows::DWORD usage, Windows::DWORD, Windows::D3DPOOL pool,
                                      Windows::IDirect3DVertexBuffer9**, Windows::HANDLE*) override
  {
    calls.push_back("vertices " + std::to_string(length) + " usage " + std::to_string(usage) + " pool " +
                    std::to_string(pool));
    return 0;
  }
  Windows::HRESULT CreateIndexBuffer(Windows::UINT length, Windows::DWORD, Windows::D3DFORMAT format,
                                     Windows::D3DPOOL, Windows::IDirect3DIndexBuffer9**, Windows::HANDLE*) override
  {
    calls.push_back("indices " + std::to_string(length) + " format " + std::to_string(format));
    return 0;
  }
  Windows::HRESULT DrawPrimitive(Windows::D3DPRIMITIVETYPE type, Windows::UINT start, Windows::UINT count) override
  {
    calls.push_back("draw " + std::to_string(type) + " " + std::to_string(start) + " " + std::to_string(count));
    return 0;
  }
  Windows::HRESULT DrawIndexedPrimitive(Windows::D3DPRIMITIVETYPE type, Windows::INT base, Windows::UINT,
                                        Windows::UINT vertices, Windows::UINT, Windows::UINT count) override
  {
    calls.push_back("indexed " + std::to_string(type) + " base " + std::to_string(base) + " vertices " +
                    std::to_string(vertices) + " count " + std::to_string(count));
    return 0;
  }
  std::vector<std::string> calls;
};
} // namespace

TEST(PrimitivesContainer, BufferSizesAndPrimitiveCounts)
{
  CDrawRecorder device;
  CPrimitivesContainer sixteen(true, CPrimitivesContainer::TRIANGLE_LIST);
  sixteen.CreateIndices(&device, 6, true);
  // A triangle list uses three indices per primitive and drops the remainder: 6 / 3 = 2, and below
  // 7 / 3 = 2 with one index left over.
  EXPECT_EQ(sixteen.GetNumPrimitives(), 2);
  CPrimitivesContainer wide(false, CPrimitivesContainer::TRIANGLE_LIST);
  wide.CreateIndices(&device, 7, false);
  EXPECT_EQ(wide.GetNumPrimitives(), 2);
  CPrimitivesContainer dynamic(false, CPrimitivesContainer::TRIANGLE_LIST);
  dynamic.CreateVertices(&device, 4, 20, 0x102, true, false);
  // Sizes are in bytes: 6 indices of 2 bytes make 12, 7 of 4 bytes make 28, 4 vertices of 20 bytes
  // make 80. Formats 101 and 102 are Direct3D's 16-bit and 32-bit index formats. Usage 520 is
  // 0x208, dynamic plus write-only, and pool 0 is the default pool, where Direct3D 9 requires
  // dynamic buffers to live.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"indices 12 format 101", "indices 28 format 102",
                                                    "vertices 80 usage 520 pool 0"}));
}

TEST(PrimitivesContainer, DrawsListsStripsAndRanges)
{
  struct Case
  {
    CPrimitivesContainer::PRIMITIVE_TYPE type;
    int vertices;
    char const* call;
  };
  // A strip of n vertices has n - 2 triangles, a list n / 3: 4 vertices give 2 or 1. The leading 5
  // and 4 are Direct3D's codes for strip and list. A null call means that no draw may be issued.
  Case const cases[] = {
    {CPrimitivesContainer::TRIANGLE_STRIP, 4, "draw 5 0 2"},
    {CPrimitivesContainer::TRIANGLE_LIST, 4, "draw 4 0 1"},
    {CPrimitivesContainer::TRIANGLE_STRIP, 2, nullptr},  // no triangle, no wrapped-round count
  };
  for (Case const& c : cases)
  {
    CDrawRecorder device;
    CPrimitivesContainer container(true, c.type);
    container.CreateVertices(&device, c.vertices, 12, 0x002, false, false);
    // Creating the vertices was recorded too; clearing leaves just what Render issues.
    device.calls.clear();
    container.Render(&device);
    EXPECT_EQ(device.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
  }
  CDrawRecorder device;
  CPrimitivesContainer quads(true, CPrimitivesContainer::TRIANGLE_LIST), shared(true, CPrimitivesContainer::TRIANGLE_LIST);
  quads.CreateVertices(&device, 40, 12, 0x002, false, false);
  shared.CreateIndices(&device, 60, true);
  device.calls.clear();
  // Draws part of one container with another's indices. The 12 vertices from vertex 8 on are three
  // quads of four, two triangles each, hence 6 primitives. The base vertex shifts the indices, so
  // one index buffer serves any range.
  quads.Render(&device, 8, 12, shared);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"indexed 4 base 8 vertices 12 count 6"}));
  quads.Release();
  EXPECT_TRUE(quads.IsEmpty());
  device.calls.clear();
  quads.Render(&device);
  EXPECT_TRUE(device.calls.empty()) << "nothing after Release";
}

namespace
{
// Deriving gives the test a way to set the inherited sample count and memory size directly.
class CSettingsWithMemory : public CGraphicsSettings
{
public:
  CSettingsWithMemory(int samples, int megabytes)
  {
    _nMultisampling = samples;
    _nVideoMemory = megabytes;
  }
};
} // namespace

TEST(GraphicsValues, MultisamplingIsLoweredForMemoryAndSupport)
{
  // Record i stands for i + 2 samples, so this marks 2, 3 and 4 as supported and everything above
  // as not. The records are static and shared by the whole process.
  for (int i = 0; i < CGraphicsSettings::MULTISAMPLING_RECORDS; ++i)
    CGraphicsSettings::GetMultisampling(i).bSupported = i + 2 <= 4;
  struct Case
  {
    int samples, megabytes, expected;
  };
  // At 1024 x 768 with 4 bytes a pixel, one sample takes 3 MB, so four take 12 MB, counted twice.
  // The count drops until at least 60 MB would remain: with 80 MB, four samples leave 56 and three
  // leave 62. With 10 MB even two samples, 2 x 6 MB, do not fit.
  Case const cases[] = {
    {0, 100, 0},   // not asked
    {1, 100, 0},   // one sample is no multisampling
    {4, 100, 4},   // 2 x 12 MB leave 76
    {4, 80, 3},    // 80 - 24 < 60: three samples, 2 x 9 MB
    {4, 10, 0},    // never enough
    {8, 1000, 4},  // the highest supported
  };
  for (Case const& c : cases)
  {
    CSettingsWithMemory settings(c.samples, c.megabytes);
    EXPECT_EQ(CGraphics::ChooseMultisampleType(settings, CPoint<int>(1024, 768)), c.expected)
      << c.samples << " samples, " << c.megabytes << " MB";
  }
  // Puts the shared records back to unsupported, so that later tests in the same process do not
  // inherit this setup.
  for (int i = 0; i < CGraphicsSettings::MULTISAMPLING_RECORDS; ++i)
    CGraphicsSettings::GetMultisampling(i).bSupported = false;
}

TEST(GraphicsValues, GammaRampIsLinearAndClamped)
{
  Windows::D3DGAMMARAMP ramp;
  CGraphics::BuildGammaRamp(1.0f, ramp);
  // At gamma 1 entry i is i * 257, which spreads 0 to 255 over the full 16-bit range: 255 * 257 =
  // 65535.
  EXPECT_EQ(ramp.red[1], 257);
  EXPECT_EQ(ramp.red[255], 65535);
  EXPECT_EQ(ramp.blue[128], ramp.green[128]);
  Windows::D3DGAMMARAMP low, clampedLow;
  CGraphics::BuildGammaRamp(0.1f, low);
  CGraphics::BuildGammaRamp(0.0f, clampedLow);
  // All 256 entries are compared: 0.1 and 0.0 must end at the same lower limit.
  EXPECT_EQ(std::vector<Windows::WORD>(low.red, low.red + 256), std::vector<Windows::WORD>(clampedLow.red, clampedLow.red + 256));
  Windows::D3DGAMMARAMP high, clampedHigh;
  CGraphics::BuildGammaRamp(1.9f, high);
  CGraphics::BuildGammaRamp(5.0f, clampedHigh);
  EXPECT_EQ(high.red[200], clampedHigh.red[200]);
  // The entries are 16-bit words, so a brighter value has to stop at 65535; stored unchecked it
  // would wrap round to a dark one.
  EXPECT_EQ(high.red[255], 65535) << "entries stay within 16 bits";
}
