// Blend factors and stencil operations on a real window, each value of the render states
// drawn once and read back: every factor and operation the translation knows reaches
// OpenGL (the zero ones too, whose OpenGL value is 0), and a value it does not know keeps
// the one set before.
#define LAYER_LOG_NAME "blendstencil"
#include "devicefixture.h"

#include <cmath>
#include <cstdlib>

#include "platform/d3d9/primitives.h"

using namespace Windows;

namespace {

constexpr D3DCOLOR kDestination = 0xFF406080;
constexpr D3DCOLOR kSource = 0x80C02010;

struct ColourF {
  float r, g, b, a;
};
ColourF Unpack(D3DCOLOR c) {
  return {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
          float(c >> 24) / 255.0f};
}

// The factor a blend value stands for, per colour channel; kept: the value is not one the
// layer translates, so the factor set before (`previous`) stays.
ColourF Factor(DWORD blend, DWORD previous) {
  const ColourF s = Unpack(kSource), d = Unpack(kDestination);
  switch (blend) {
    case D3DBLEND_ZERO: return {0, 0, 0, 0};
    case D3DBLEND_ONE: return {1, 1, 1, 1};
    case D3DBLEND_SRCCOLOR: return s;
    case D3DBLEND_INVSRCCOLOR: return {1 - s.r, 1 - s.g, 1 - s.b, 1 - s.a};
    case D3DBLEND_SRCALPHA: return {s.a, s.a, s.a, s.a};
    case D3DBLEND_INVSRCALPHA: return {1 - s.a, 1 - s.a, 1 - s.a, 1 - s.a};
    case D3DBLEND_DESTCOLOR: return d;
    default: return Factor(previous, previous);
  }
}

class BlendAndStencil : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    Imp()->Stages().SetColorOnly();
    sDevice->SetVertexDeclaration(nullptr);
  }
  void TearDown() override {
    sDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    sDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    sDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    sDevice->SetRenderState(D3DRS_STENCILENABLE, 0);
    for (D3DRENDERSTATETYPE s : {D3DRS_STENCILFAIL, D3DRS_STENCILZFAIL, D3DRS_STENCILPASS})
      sDevice->SetRenderState(s, D3DSTENCILOP_KEEP);
    sDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    sDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  }
  // A pre-transformed quad over the whole window at depth 0.5.
  static void DrawQuad(D3DCOLOR colour) {
    struct V {
      float x, y, z, rhw;
      D3DCOLOR c;
    } quad[4] = {{0, 0, 0.5f, 1, colour},
                 {float(kWidth), 0, 0.5f, 1, colour},
                 {float(kWidth), float(kHeight), 0.5f, 1, colour},
                 {0, float(kHeight), 0.5f, 1, colour}};
    sDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
  }
  static int StencilAt(int x, int y) {
    MakeCurrent();
    glFinish();
    uint8_t value = 0;
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
  }
  static void ExpectColour(D3DCOLOR got, const ColourF& want, const std::string& what) {
    const ColourF g = Unpack(got);
    EXPECT_NEAR(g.r, want.r, 2.5f / 255) << what;
    EXPECT_NEAR(g.g, want.g, 2.5f / 255) << what;
    EXPECT_NEAR(g.b, want.b, 2.5f / 255) << what;
  }
};

}  // namespace

TEST_F(BlendAndStencil, EverySourceAndDestinationFactorBlendsAsItsValueSays) {
  ASSERT_GE(Integer(GL_STENCIL_BITS), 8);
  const ColourF s = Unpack(kSource), d = Unpack(kDestination);
  sDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  for (DWORD value = D3DBLEND_ZERO; value <= 13; ++value) {
    // Source factor after ONE; destination ZERO.
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kDestination, 1.0f, 0);
    sDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    sDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    DrawQuad(kSource);
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kDestination, 1.0f, 0);
    sDevice->SetRenderState(D3DRS_SRCBLEND, value);
    DrawQuad(kSource);
    const ColourF fs = Factor(value, D3DBLEND_ONE);
    ExpectColour(PixelAt(kWidth / 2, kHeight / 2), {s.r * fs.r, s.g * fs.g, s.b * fs.b, 0},
                 "source factor " + std::to_string(value));

    // Destination factor after ONE; source ZERO.
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kDestination, 1.0f, 0);
    sDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    sDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    DrawQuad(kSource);
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kDestination, 1.0f, 0);
    sDevice->SetRenderState(D3DRS_DESTBLEND, value);
    DrawQuad(kSource);
    const ColourF fd = Factor(value, D3DBLEND_ONE);
    ExpectColour(PixelAt(kWidth / 2, kHeight / 2), {d.r * fd.r, d.g * fd.g, d.b * fd.b, 0},
                 "destination factor " + std::to_string(value));
  }
}

TEST_F(BlendAndStencil, EveryStencilOperationOfFailDepthFailAndPassWritesItsValue) {
  ASSERT_GE(Integer(GL_STENCIL_BITS), 8);
  constexpr int kCleared = 5, kReference = 9;
  // The stencil value each operation leaves on a buffer cleared to 5; a value the layer
  // does not know keeps the operation set before it (REPLACE here).
  auto expected = [](DWORD op) {
    switch (op) {
      case D3DSTENCILOP_KEEP: return kCleared;
      case D3DSTENCILOP_ZERO: return 0;
      case D3DSTENCILOP_REPLACE: return kReference;
      case D3DSTENCILOP_INCRSAT:
      case D3DSTENCILOP_INCR: return kCleared + 1;
      case D3DSTENCILOP_DECRSAT:
      case D3DSTENCILOP_DECR: return kCleared - 1;
      case D3DSTENCILOP_INVERT: return 0xFF ^ kCleared;
      default: return kReference;
    }
  };
  struct Path {
    D3DRENDERSTATETYPE state;
    DWORD stencilFunc, zFunc;
  } paths[] = {{D3DRS_STENCILFAIL, D3DCMP_NEVER, D3DCMP_ALWAYS},
               {D3DRS_STENCILZFAIL, D3DCMP_ALWAYS, D3DCMP_NEVER},
               {D3DRS_STENCILPASS, D3DCMP_ALWAYS, D3DCMP_ALWAYS}};
  sDevice->SetRenderState(D3DRS_STENCILENABLE, 1);
  sDevice->SetRenderState(D3DRS_STENCILREF, kReference);
  for (const Path& path : paths) {
    sDevice->SetRenderState(D3DRS_STENCILFUNC, path.stencilFunc);
    sDevice->SetRenderState(D3DRS_ZFUNC, path.zFunc);
    for (DWORD op = D3DSTENCILOP_KEEP; op <= 9; ++op) {
      sDevice->SetRenderState(path.state, D3DSTENCILOP_REPLACE);
      sDevice->SetRenderState(path.state, op);
      sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, kCleared);
      DrawQuad(0xFFFFFFFF);
      EXPECT_EQ(StencilAt(kWidth / 2, kHeight / 2), expected(op)) << "state " << path.state << " operation " << op;
    }
    sDevice->SetRenderState(path.state, D3DSTENCILOP_KEEP);
  }
}
