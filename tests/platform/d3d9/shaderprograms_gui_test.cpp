// ARB vertex and fragment programs on a real window: a vertex program that colours what it
// draws, one marked " DISABLED " that leaves the fixed pipeline drawing, loading into a new
// render target, fragment programs, and texts that do not compile.
#define LAYER_LOG_NAME "shaderprograms"
#include "devicefixture.h"

#include <cstring>

#include "platform/d3d9/shaderprograms.h"
#include "platform/d3d9/surface.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace {

// Makes shaders from ARB program texts through the Direct3D calls, draws a green quad and reads
// the pixel in the middle of the window: magenta or blue means that a program coloured it, green
// that the fixed pipeline did. Enable flags and bound program names are also read back from
// OpenGL. The tests share one static device, so the fixture sets the texture stage before a test
// and takes the shaders off after it. The first test has to run before a pixel shader is created,
// so its place ahead of the others matters.
constexpr uint32_t kGreen = 0xFF00FF00, kMagenta = 0xFFFF00FF, kBlue = 0xFF0000FF;

// A vertex program replaces the fixed transform, so this one has to multiply the position by the
// combined matrix itself. It ignores the vertex colour, so a green quad that comes out magenta
// proves that the program ran.
const char kMagentaProgram[] =
    "!!ARBvp1.0\n"
    "PARAM mvp[4] = { state.matrix.mvp };\n"
    "DP4 result.position.x, mvp[0], vertex.position;\n"
    "DP4 result.position.y, mvp[1], vertex.position;\n"
    "DP4 result.position.z, mvp[2], vertex.position;\n"
    "DP4 result.position.w, mvp[3], vertex.position;\n"
    "MOV result.color, {1.0, 0.0, 1.0, 1.0};\n"
    "END\n";
// The comment line inside the text is what marks the program as disabled. The rest would also give
// magenta, so a green pixel shows that the program was not run.
const char kDisabledProgram[] =
    "!!ARBvp1.0\n"
    "# DISABLED \n"
    "MOV result.position, vertex.position;\n"
    "MOV result.color, {1.0, 0.0, 1.0, 1.0};\n"
    "END\n";
const char kBlueFragments[] =
    "!!ARBfp1.0\n"
    "MOV result.color, {0.0, 0.0, 1.0, 1.0};\n"
    "END\n";

class ShaderProgramsOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    // Stage 0 passes the vertex colour on unchanged, so the pixel read back is exactly what the
    // vertices or the vertex program gave.
    sDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    sDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  }
  void TearDown() override {
    sDevice->SetVertexShader(nullptr);
    sDevice->SetPixelShader(nullptr);
  }
  // The create calls take a DWORD pointer, but the layer reads program text through it, so the
  // characters are passed on as they are.
  static const DWORD* Text(const char* text) { return reinterpret_cast<const DWORD*>(text); }
  // A green quad over the whole target, in 3D (clip space).
  static void DrawGreen() {
    // Black is none of the expected colours, so a draw that leaves no pixels cannot pass for a
    // green, magenta or blue one.
    ASSERT_EQ(sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), 0);
    struct V {
      float x, y, z;
      D3DCOLOR c;
    } quad[4] = {{-1, -1, 0.5f, kGreen}, {1, -1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}, {-1, 1, 0.5f, kGreen}};
    // The format has to describe V exactly: three floats of position, then the packed colour, 16
    // bytes a vertex.
    sDevice->SetFVF(0x42);
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
  }
  static int BoundVertexProgram() {
    GLint name = 0;
    glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &name);
    return name;
  }
  // Alpha is forced to 255 because the constants compared with it are opaque and the window's own
  // alpha does not matter here.
  static uint32_t Centre() { return PixelAt(kWidth / 2, kHeight / 2) | 0xFF000000; }
};

TEST_F(ShaderProgramsOnDisplay, SelectingNoPixelShaderBeforeAnyWasMadeLeavesFragmentProgramsAlone) {
  ASSERT_FALSE(Halvik::gl_HasFragment) << "runs before any pixel shader is made";
  MakeCurrent();
  // Switched on by hand, so that a call which wrongly disabled fragment programs would show in the
  // next check.
  glEnable(GL_FRAGMENT_PROGRAM_ARB);
  EXPECT_EQ(sDevice->SetPixelShader(nullptr), 0);
  EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
  glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

TEST_F(ShaderProgramsOnDisplay, VertexProgramColoursWhatItDraws) {
  IDirect3DVertexShader9* shader = nullptr;
  ASSERT_EQ(sDevice->CreateVertexShader(Text(kMagentaProgram), &shader), 0);
  ASSERT_NE(shader, nullptr);
  EXPECT_FALSE(static_cast<Halvik::DXVertexShaderImp*>(shader)->Disabled());
  ASSERT_EQ(sDevice->SetVertexShader(shader), 0);
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
  DrawGreen();
  EXPECT_EQ(Centre(), kMagenta);
  ASSERT_EQ(sDevice->SetVertexShader(nullptr), 0);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
  DrawGreen();
  EXPECT_EQ(Centre(), kGreen);
  shader->Release();
}

TEST_F(ShaderProgramsOnDisplay, DisabledProgramLeavesTheFixedPipelineDrawing) {
  IDirect3DVertexShader9* shader = nullptr;
  ASSERT_EQ(sDevice->CreateVertexShader(Text(kDisabledProgram), &shader), 0);
  EXPECT_TRUE(static_cast<Halvik::DXVertexShaderImp*>(shader)->Disabled());
  ASSERT_EQ(sDevice->SetVertexShader(shader), 0);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
  DrawGreen();
  EXPECT_EQ(Centre(), kGreen);
  shader->Release();
}

TEST_F(ShaderProgramsOnDisplay, ANewRenderTargetLoadsTheProgramOnceThenOnlyBindsIt) {
  IDirect3DVertexShader9* shader = nullptr;
  ASSERT_EQ(sDevice->CreateVertexShader(Text(kMagentaProgram), &shader), 0);
  // A program's name in a given target is this base name plus the target's offset, as worked out
  // for inTarget below.
  const int name = int(static_cast<Halvik::DXVertexShaderImp*>(shader)->ProgramName());
  IDirect3DSurface9* back = nullptr;
  sDevice->GetRenderTarget(0, &back);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(sDevice->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture,
                                   nullptr),
            0);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), 0);
  auto* target = static_cast<Halvik::IDirect3DSurfaceImp*>(surface);
  const int inTarget = name + target->VertexProgramOffset();
  EXPECT_NE(target->VertexProgramOffset(), static_cast<Halvik::IDirect3DSurfaceImp*>(back)->VertexProgramOffset());
  ASSERT_EQ(sDevice->SetRenderTarget(0, surface), 0);
  // Binding the target loads nothing by itself: the name becomes known there when the shader is
  // set.
  EXPECT_FALSE(target->isVertexProgramKnown(inTarget));
  ASSERT_EQ(sDevice->SetVertexShader(shader), 0);
  EXPECT_TRUE(target->isVertexProgramKnown(inTarget));
  EXPECT_EQ(BoundVertexProgram(), inTarget);
  PlainState();
  DrawGreen();
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), 0);
  uint32_t p;
  // Row 8, column 8 of the 16 x 16 target is its middle: 8 rows of Pitch bytes, then 8 pixels of 4
  // bytes. The pitch comes from the lock and need not be 64.
  std::memcpy(&p, static_cast<const uint8_t*>(locked.pBits) + 8 * locked.Pitch + 8 * 4, 4);
  EXPECT_EQ(p | 0xFF000000, kMagenta) << "the program loaded into the texture's range draws there";
  surface->UnlockRect();
  // Back on the window the shader is set again: its own name there.
  sDevice->SetRenderTarget(0, back);
  ASSERT_EQ(sDevice->SetVertexShader(shader), 0);
  EXPECT_EQ(BoundVertexProgram(),
            name + static_cast<Halvik::IDirect3DSurfaceImp*>(back)->VertexProgramOffset());
  surface->Release();
  texture->Release();
  back->Release();
  shader->Release();
}

TEST_F(ShaderProgramsOnDisplay, FragmentProgramColoursEveryPixel) {
  IDirect3DPixelShader9* shader = nullptr;
  ASSERT_EQ(sDevice->CreatePixelShader(Text(kBlueFragments), &shader), 0);
  ASSERT_NE(shader, nullptr);
  EXPECT_TRUE(Halvik::gl_HasFragment);
  ASSERT_EQ(sDevice->SetPixelShader(shader), 0);
  EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
  DrawGreen();
  EXPECT_EQ(Centre(), kBlue);
  ASSERT_EQ(sDevice->SetPixelShader(nullptr), 0);
  EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
  DrawGreen();
  EXPECT_EQ(Centre(), kGreen);
  shader->Release();
}

TEST_F(ShaderProgramsOnDisplay, TextsThatDoNotCompileAreRefused) {
  // A pointer that is not null goes in, so finding null afterwards proves that the failing call
  // cleared it.
  IDirect3DVertexShader9* vertex = reinterpret_cast<IDirect3DVertexShader9*>(1);
  EXPECT_EQ(sDevice->CreateVertexShader(Text("!!ARBvp1.0\nNOT AN INSTRUCTION;\nEND\n"), &vertex), kD3DFail);
  EXPECT_EQ(vertex, nullptr);
  EXPECT_NE(LogText().find("Exception caught in IDirect3DDeviceImp::CreateVertexShader()"), std::string::npos);
  vertex = reinterpret_cast<IDirect3DVertexShader9*>(1);
  EXPECT_EQ(sDevice->CreateVertexShader(nullptr, &vertex), kD3DFail) << "no program";
  EXPECT_EQ(vertex, nullptr);
  IDirect3DPixelShader9* pixel = reinterpret_cast<IDirect3DPixelShader9*>(1);
  EXPECT_EQ(sDevice->CreatePixelShader(Text("!!ARBfp1.0\nMOV nowhere;\nEND\n"), &pixel), kD3DFail);
  EXPECT_EQ(pixel, nullptr);
  EXPECT_EQ(sDevice->CreatePixelShader(nullptr, &pixel), kD3DFail);
}

}  // namespace
