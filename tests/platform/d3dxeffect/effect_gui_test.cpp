// Effects on a real window: matrices reach the programs as the row-vector convention wants
// them (a translation to the right draws right of centre), unchanged values are sent once,
// textures bind to units in the samplers' order and a texture set to null leaves its unit
// empty, pass states are applied and given back, pools share their declared parameters,
// the game's effects validate and a broken effect fails with its listing.
#define LAYER_LOG_NAME "effect"
#include "tests/platform/d3d9/devicefixture.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/d3d9/primitives.h"
#include "platform/d3dxeffect/effect.h"
#include "platform/d3dxeffect/effectpool.h"
#include "platform/d3dxfont/buffer.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;
using Halvik::CEffectProgram;
using Halvik::ID3DXEffectImp;

namespace {

// Positions in clip space, the colour from the effect.
const char* const kQuadEffect = R"(
float4x4 WorldViewProjectionMatrix;
float4 Colour = { 1, 0, 0, 1 };
float Unused;
float4 VertexQuad(float3 Position : POSITION) : POSITION
{
  return mul(float4(Position, 1), WorldViewProjectionMatrix);
}
float4 PixelQuad() : COLOR { return Colour; }
technique Quad
{
  pass p0
  {
    AlphaBlendEnable = true;
    SrcBlend = SrcAlpha;
    DestBlend = InvSrcAlpha;
    CullMode = None;
    ZEnable = false;
    VertexProgram = compile vp40 VertexQuad();
    FragmentProgram = compile fp40 PixelQuad();
  }
}
technique Second { pass { FragmentProgram = compile fp40 PixelQuad(); } }
)";

// The vertex program reads one texture (at the quad's centre), the fragment program two.
const char* const kSamplerEffect = R"(
texture tex0; texture tex1; texture tex2;
sampler2D VertexSampler = sampler_state { Texture = <tex0>; MinFilter = Point; MagFilter = Point; };
sampler2D FirstSampler = sampler_state { Texture = <tex1>; MinFilter = Point; MagFilter = Point; };
sampler2D SecondSampler = sampler_state { Texture = <tex2>; MinFilter = Point; MagFilter = Point; };
struct V { float4 Position : POSITION; float4 Colour : COLOR0; float2 TexCoord : TEXCOORD0; };
V VertexTextured(float3 Position : POSITION, float2 TexCoord : TEXCOORD0)
{
  V Out;
  Out.Position = float4(Position, 1);
  Out.Colour = tex2Dlod(VertexSampler, float4(0.5, 0.5, 0, 0));
  Out.TexCoord = TexCoord;
  return Out;
}
float4 PixelTextured(float4 Colour : COLOR0, float2 TexCoord : TEXCOORD0) : COLOR
{
  return TexCoord.x < 0.5 ? Colour : tex2D(FirstSampler, TexCoord) + tex2D(SecondSampler, TexCoord);
}
technique Textured
{
  pass p0
  {
    CullMode = None;
    ZEnable = false;
    VertexProgram = compile vp40 VertexTextured();
    FragmentProgram = compile fp40 PixelTextured();
  }
}
)";

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up only
// in the checks made on the effect built from the text.
std::string ReadFile(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    // The read ends when fread returns zero, which covers both the end of the file and a read
    // error; a partly read file gives the text up to that point.
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

D3DXMATRIX Translation(float x, float y, float z) {
  // The offsets fill the fourth row (_41, _42, _43), the layout for a row vector multiplied from
  // the left: (x, y, z, 1) becomes (x + tx, y + ty, z + tz, 1).
  return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
}
const D3DXMATRIX kIdentity = Translation(0, 0, 0);

// The helpers are static and work on the device shared through the base fixture. Each test makes
// and releases its own effects, pools and textures.
class EffectsOnDisplay : public DeviceOnDisplay {
 protected:
  void SetUp() override {
    PlainState();
    // Opaque black everywhere, so a pixel whose low 24 bits are zero is one that the effect under
    // test did not colour.
    sDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  }
  // The caller owns the result and releases it. A failed creation is recorded but does not stop
  // the test, since a function that returns a value cannot use ASSERT. The length passed leaves
  // out the terminating zero.
  static ID3DXEffect* Make(const char* text, ID3DXEffectPool* pool = nullptr) {
    ID3DXEffect* effect = nullptr;
    EXPECT_EQ(D3DXCreateEffect(sDevice, text, UINT(std::strlen(text)), nullptr, nullptr, 0, pool, &effect, nullptr), 0);
    return effect;
  }
  // Hides the base fixture's Imp(), which gives the device, so tests that want the device have to
  // write DeviceOnDisplay::Imp(). The cast is unchecked and holds only for effects made by this
  // library's own creation functions.
  static ID3DXEffectImp* Imp(ID3DXEffect* effect) { return static_cast<ID3DXEffectImp*>(effect); }
  // A quad over [-s, s] in clip space with texture coordinates from 0 to 1.
  static void DrawQuad(float s) {
    // The corners run round the quad, so a fan of two triangles covers it. The v coordinate is 1
    // at the bottom and 0 at the top, which puts a texture's first row at the upper edge.
    struct V {
      float x, y, z, u, v;
    } quad[4] = {{-s, -s, 0.5f, 0, 1}, {s, -s, 0.5f, 1, 1}, {s, s, 0.5f, 1, 0}, {-s, s, 0.5f, 0, 0}};
    sDevice->SetFVF(0x102);
    // A failed ASSERT here leaves only this helper; the calling test carries on to its own pixel
    // checks.
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
  }
  // The caller owns the texture and releases it.
  static IDirect3DTexture9* Solid(uint32_t argb) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTexture(sDevice, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), 0);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), 0);
    // Rows are reached through Pitch, because a locked row may be longer than the 16 bytes its
    // four texels take.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &argb, 4);
    texture->UnlockRect(0);
    return texture;
  }
  // Answers 0 when the unit has no 2D texture bound.
  static GLint BoundTexture(int unit) {
    MakeCurrent();
    // The binding query answers for the active unit only, so the unit is selected first. Unit 0 is
    // made active afterwards, whichever one was active before the call.
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    const GLint name = Integer(GL_TEXTURE_BINDING_2D);
    glActiveTexture(GL_TEXTURE0);
    return name;
  }
  static GLuint GLName(IDirect3DTexture9* texture) {
    // BasicTexture is reached by a cast checked at run time, as it is not part of the Direct3D
    // interface. The result is used without a null test, so only textures made by this library may
    // be passed.
    return dynamic_cast<Halvik::BasicTexture*>(static_cast<IDirect3DBaseTexture9*>(texture))->Name();
  }
};

TEST_F(EffectsOnDisplay, ATranslationToTheRightDrawsRightOfCentre) {
  ID3DXEffect* effect = Make(kQuadEffect);
  ASSERT_TRUE(Imp(effect)->Compiled());
  const D3DXMATRIX right = Translation(0.5f, 0, 0);
  effect->SetMatrix("WorldViewProjectionMatrix", &right);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  ASSERT_EQ(passes, 1u);
  // The matrix was only stored by SetMatrix; no CommitChanges is called here, so starting the pass
  // has to be what sends it to the program.
  effect->BeginPass(0);
  DrawQuad(0.2f);
  effect->EndPass();
  effect->End();
  // The quad spans clip x 0.3 to 0.7: pixels 208 to 272 of 320; the centre stays black.
  EXPECT_EQ(PixelAt(240, kHeight / 2) & 0xFFFFFF, 0xFF0000u);
  // This tells the two matrix conventions apart. Sent transposed, the 0.5 would land in w rather
  // than x, and the quad would still cover the centre. Pixel 80 is clip x -0.5, where a shift with
  // the wrong sign would put it.
  EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(PixelAt(80, kHeight / 2) & 0xFFFFFF, 0u);
  effect->Release();
}

// The upload counter is static and runs on across effects, so the test compares differences from a
// starting value and never the absolute count.
TEST_F(EffectsOnDisplay, AnUnchangedValueIsSentOnceAndARemovedOneNever) {
  ID3DXEffect* effect = Make(kQuadEffect);
  const D3DXMATRIX m = Translation(0.1f, 0, 0);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);  // sends the initial colour
  // Taken after BeginPass, so that the values sent at the start of the pass are not counted below.
  const uint64_t start = CEffectProgram::UploadCount();
  effect->SetMatrix("WorldViewProjectionMatrix", &m);
  effect->SetMatrix("WorldViewProjectionMatrix", &m);
  // The setters store the value and CommitChanges sends it, so two sets followed by one commit
  // make one upload.
  effect->CommitChanges();
  EXPECT_EQ(CEffectProgram::UploadCount() - start, 1u) << "set twice before the pass, sent once";
  for (int i = 0; i < 10; ++i) {
    effect->SetMatrix("WorldViewProjectionMatrix", &m);
    effect->CommitChanges();
  }
  EXPECT_EQ(CEffectProgram::UploadCount() - start, 1u) << "the same value again sends nothing";
  D3DXMATRIX changed = m;
  // One changed element out of sixteen is enough to make the whole matrix count as changed, which
  // brings the total to 2.
  changed._42 = 0.25f;
  effect->SetMatrix("WorldViewProjectionMatrix", &changed);
  effect->CommitChanges();
  EXPECT_EQ(CEffectProgram::UploadCount() - start, 2u);
  // Unused is declared in the effect but read by neither program, while NoSuchParameter is not
  // declared at all. Neither may add an upload, and setting them must not disturb the pass.
  effect->SetFloat("Unused", 3.0f);
  effect->SetFloat("NoSuchParameter", 3.0f);
  effect->CommitChanges();
  EXPECT_EQ(CEffectProgram::UploadCount() - start, 2u) << "a parameter the compiler dropped is not sent";
  EXPECT_EQ(Imp(effect)->ResolveParameter("NoSuchParameter"), nullptr);
  effect->EndPass();
  effect->End();
  effect->Release();
}

TEST_F(EffectsOnDisplay, PassStatesApplyAndAreGivenBackAfterThePass) {
  ID3DXEffect* effect = Make(kQuadEffect);
  MakeCurrent();
  // Each state starts as the opposite of what the pass asks for: blending off, depth test and
  // culling on. Otherwise a pass that applied nothing, or gave nothing back, could go unnoticed.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  // The checks below call OpenGL directly, so the window's context has to be current first.
  MakeCurrent();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
  EXPECT_EQ(Integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_NE(Integer(GL_CURRENT_PROGRAM), 0);
  effect->EndPass();
  effect->End();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
  // Switches off again what this test turned on, as the device and its context are shared with the
  // tests that follow.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  effect->Release();
}

TEST_F(EffectsOnDisplay, TheDevicePausesAndResumesTheEffectInControl) {
  ID3DXEffect* effect = Make(kQuadEffect);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  // Control is taken at Begin, before any pass has started, and is held until End.
  EXPECT_EQ(DeviceOnDisplay::Imp()->Stages().EffectInControl(), Imp(effect));
  effect->BeginPass(0);
  ASSERT_NE(Halvik::gPauseEffect, nullptr);
  // Pausing in the middle of a pass has to undo everything the effect holds: its program, its pass
  // states and its place as the effect in control.
  Halvik::gPauseEffect(Imp(effect));
  MakeCurrent();
  EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_EQ(DeviceOnDisplay::Imp()->Stages().EffectInControl(), nullptr);
  // Resuming must return to the interrupted pass without another BeginPass. The program expected
  // is that of technique 0, pass 0, the one that was running.
  Halvik::gResumeEffect(Imp(effect));
  EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), GLint(Imp(effect)->ProgramOf(0, 0)->Name()));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  effect->EndPass();
  effect->End();
  EXPECT_EQ(DeviceOnDisplay::Imp()->Stages().EffectInControl(), nullptr);
  effect->Release();
}

TEST_F(EffectsOnDisplay, TexturesBindInTheSamplersOrderAndNullLeavesTheUnitEmpty) {
  ID3DXEffect* effect = Make(kSamplerEffect);
  ASSERT_TRUE(Imp(effect)->Compiled());
  IDirect3DTexture9* green = Solid(0xFF00FF00);
  IDirect3DTexture9* red = Solid(0xFFFF0000);
  IDirect3DTexture9* blue = Solid(0xFF0000FF);
  effect->SetTexture("tex0", green);
  effect->SetTexture("tex1", red);
  effect->SetTexture("tex2", blue);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  EXPECT_EQ(BoundTexture(0), GLint(GLName(green))) << "the vertex program's sampler first";
  EXPECT_EQ(BoundTexture(1), GLint(GLName(red)));
  EXPECT_EQ(BoundTexture(2), GLint(GLName(blue)));
  // The quad fills the window, so pixel 40 of 320 has a texture x of about 0.125 and takes the
  // vertex program's colour, green. Pixel 280 has about 0.875 and takes the sum of the two
  // fragment samplers: red plus blue gives 0xFF00FF.
  DrawQuad(1.0f);
  EXPECT_EQ(PixelAt(40, kHeight / 2) & 0xFFFFFF, 0x00FF00u) << "read in the vertex program";
  EXPECT_EQ(PixelAt(280, kHeight / 2) & 0xFFFFFF, 0xFF00FFu) << "both fragment samplers";
  // Cleared while the pass is running, so it is CommitChanges that empties unit 1. The other units
  // must keep their places rather than move up to fill the gap.
  effect->SetTexture("tex1", nullptr);
  effect->CommitChanges();
  EXPECT_EQ(BoundTexture(1), 0);
  EXPECT_EQ(BoundTexture(0), GLint(GLName(green)));
  effect->EndPass();
  effect->End();
  effect->Release();
  // The textures are released after the effect, so the pointers it was given stay good for as long
  // as it lives.
  for (IDirect3DTexture9* t : {green, red, blue}) t->Release();
}

TEST_F(EffectsOnDisplay, APoolSharesWhatItsEffectsDeclareShared) {
  ID3DXEffectPool* pool = nullptr;
  ASSERT_EQ(D3DXCreateEffectPool(&pool), 0);
  const std::string mesh = ReadFile(PROJECT_SOURCE_DIR "/data/gfx/FX/mesh.fx");
  const std::string shadow = ReadFile(PROJECT_SOURCE_DIR "/data/gfx/FX/shadowmap.fx");
  const std::string plain =
      "float4x4 ViewProjectionMatrix;\nfloat4 V(float3 p : POSITION) : POSITION { return mul(float4(p, 1), "
      "ViewProjectionMatrix); }\nfloat4 P() : COLOR { return float4(0, 0, 1, 1); }\n"
      "technique T { pass p { CullMode = None; ZEnable = false; VertexProgram = compile vp40 V(); FragmentProgram = compile fp40 P(); } }\n";
  // Three effects join the pool and the fourth stays outside it. The first two declare the matrix
  // shared; the plain text uses the same name without declaring it so.
  ID3DXEffect* first = Make(mesh.c_str(), pool);
  ID3DXEffect* second = Make(shadow.c_str(), pool);
  ID3DXEffect* undeclared = Make(plain.c_str(), pool);
  ID3DXEffect* elsewhere = Make(plain.c_str());
  auto* shared = static_cast<Halvik::ID3DXEffectPoolImp*>(pool)->GetSharedVariable("ViewProjectionMatrix");
  ASSERT_NE(shared, nullptr);
  // The count is taken with all three effects of the pool already made, so it also shows that the
  // undeclared one added no child.
  EXPECT_EQ(shared->Children().size(), 2u);
  const D3DXMATRIX m = Translation(0.5f, 0, 0);
  first->SetMatrix("ViewProjectionMatrix", &m);
  for (ID3DXEffect* e : {first, second}) {
    // Resolving the name gives the pool's parameter and not the effect's own child, which is how a
    // set through one effect can reach the others.
    const auto* child = Imp(e)->ResolveParameter("ViewProjectionMatrix");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child, shared) << "setters of the pool's effects reach the shared parameter";
  }
  // Set through the first effect alone, the value must have been copied into both children. The 64
  // bytes are the sixteen floats of the matrix.
  for (const auto* child : shared->Children()) EXPECT_EQ(std::memcmp(child->Data(), m.m, 64), 0);
  // The effect that has the name without declaring it shared gets the value through the
  // shared parameter too, but has no child, so its program never sees it; an effect of
  // another pool shares nothing.
  EXPECT_EQ(Imp(undeclared)->ResolveParameter("ViewProjectionMatrix"), shared);
  EXPECT_NE(Imp(elsewhere)->ResolveParameter("ViewProjectionMatrix"), shared);
  // The effects go before the pool whose parameter they refer to.
  for (ID3DXEffect* e : {first, second, undeclared, elsewhere}) e->Release();
  pool->Release();
}

TEST_F(EffectsOnDisplay, AMatrixSetThroughOneEffectOfAPoolDrawsWithAnother) {
  // The added line declares the matrix shared. After the renaming below, the quad effect's own
  // declaration carries the same name, so the text declares it twice.
  std::string text = "##shared float4x4 ViewProjectionMatrix;\n" + std::string(kQuadEffect);
  // Replaces every use of the longer name, 25 characters long. The search can start from the
  // beginning each time and still end, because the new name does not contain the old one.
  for (size_t at = text.find("WorldViewProjectionMatrix"); at != std::string::npos; at = text.find("WorldViewProjectionMatrix"))
    text.replace(at, 25, "ViewProjectionMatrix");
  ID3DXEffectPool* pool = nullptr;
  D3DXCreateEffectPool(&pool);
  ID3DXEffect* setter = Make(text.c_str(), pool);
  ID3DXEffect* drawer = Make(text.c_str(), pool);
  const D3DXMATRIX m = Translation(0.5f, 0, 0);
  // The drawer is never given a matrix itself. If the value did not cross the pool, its quad would
  // not stand around clip x 0.5, which is pixel 240.
  setter->SetMatrix("ViewProjectionMatrix", &m);
  UINT passes = 0;
  drawer->Begin(&passes, 0);
  drawer->BeginPass(0);
  DrawQuad(0.2f);
  drawer->EndPass();
  drawer->End();
  EXPECT_EQ(PixelAt(240, kHeight / 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0u);
  setter->Release();
  drawer->Release();
  pool->Release();
}

TEST_F(EffectsOnDisplay, TheGameEffectsValidateAndABrokenOneFailsWithItsListing) {
  // Every entry of the directory is taken for an effect, so any other kind of file put there fails
  // the test.
  for (const auto& file : std::filesystem::directory_iterator(PROJECT_SOURCE_DIR "/data/gfx/FX")) {
    ID3DXEffect* effect = nullptr;
    ASSERT_EQ(D3DXCreateEffectFromFileA(sDevice, file.path().c_str(), nullptr, nullptr, 0, nullptr, &effect, nullptr), 0);
    EXPECT_TRUE(Imp(effect)->Compiled()) << file.path();
    D3DXEFFECT_DESC desc{};
    effect->GetDesc(&desc);
    EXPECT_GE(desc.Techniques, 1u);
    // Each technique must have a program for its first pass; later passes are not looked at.
    for (UINT t = 0; t < desc.Techniques; ++t) EXPECT_NE(Imp(effect)->ProgramOf(int(t), 0), nullptr) << file.path();
    effect->Release();
  }
  // One search after the loop covers all the effects, and it has to come before the broken one
  // adds its own messages.
  EXPECT_EQ(LogText().find("did not validate"), std::string::npos) << LogText();

  const std::string broken = TEST_SOURCE_DIR "/fixtures/broken.fx";
  // Starts as a pointer that is not null, so that finding null afterwards proves the failed call
  // wrote it.
  ID3DXEffect* effect = reinterpret_cast<ID3DXEffect*>(1);
  ID3DXBuffer* errors = nullptr;
  EXPECT_EQ(D3DXCreateEffectFromFileA(sDevice, broken.c_str(), nullptr, nullptr, 0, nullptr, &effect, &errors), kD3DFail);
  EXPECT_EQ(effect, nullptr) << "no effect for a text that did not compile";
  ASSERT_NE(errors, nullptr);
  const std::string listing(static_cast<const char*>(errors->GetBufferPointer()));
  // The buffer's size counts the terminating zero, which is what lets the listing be read as a C
  // string.
  EXPECT_EQ(errors->GetBufferSize(), listing.size() + 1);
  EXPECT_NE(listing.find("NoSuchColour"), std::string::npos) << listing;
  errors->Release();
  const std::string log = LogText();
  EXPECT_NE(log.find(broken + ": --- The compile returned an error."), std::string::npos) << log;
  EXPECT_NE(log.find("NoSuchColour"), std::string::npos) << log;
  // Without an error pointer the failure is still reported.
  const char* parseError = "float4 P() : COLOR { return 1; } technique T { pass { FragmentProgram = compile fp40 P(); }";
  // This text leaves the technique's last brace open, so it fails in the effect's own syntax. The
  // null passed for the errors must be accepted.
  EXPECT_EQ(D3DXCreateEffect(sDevice, parseError, UINT(std::strlen(parseError)), nullptr, nullptr, 0, nullptr, &effect,
                             nullptr),
            kD3DFail);
  EXPECT_EQ(effect, nullptr);
  EXPECT_EQ(D3DXCreateEffectFromFileA(sDevice, "no\\such\\effect.fx", nullptr, nullptr, 0, nullptr, &effect, nullptr),
            kD3DFail);
}

TEST_F(EffectsOnDisplay, ATechniqueThatDoesNotLinkIsLoggedAndStaysUsable) {
  const char* text = R"(
struct V { float4 Position : POSITION; float2 A : TEXCOORD0; };
V VertexA(float3 p : POSITION) { V o; o.Position = float4(p, 1); o.A = p.xy; return o; }
float4 PixelB(float4 B : TEXCOORD0) : COLOR { return B; }
technique Mismatch { pass p0 { VertexProgram = compile vp40 VertexA(); FragmentProgram = compile fp40 PixelB(); } }
)";
  ID3DXEffect* effect = Make(text);
  // Each program compiles on its own; they disagree only when joined, because the vertex program
  // writes two components to TEXCOORD0 and the fragment program reads four. Creation therefore
  // succeeds, and the mismatch shows only in the log.
  EXPECT_TRUE(Imp(effect)->Compiled());
  EXPECT_NE(LogText().find(": Technique Mismatch did not validate"), std::string::npos) << LogText();
  EXPECT_EQ(effect->SetTechnique("Mismatch"), 0);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  EXPECT_EQ(passes, 1u);
  // Nothing is drawn: what is checked is that a technique without a working link can still be
  // begun and ended.
  effect->BeginPass(0);
  effect->EndPass();
  effect->End();
  effect->Release();
}

// A handle may be a pointer the effect gave out or a plain name, and the calls below use both
// forms.
TEST_F(EffectsOnDisplay, HandlesResolveByIdentityThenByName) {
  ID3DXEffect* effect = Make(kQuadEffect);
  const D3DXHANDLE first = effect->GetTechnique(0);
  const D3DXHANDLE second = effect->GetTechniqueByName("Second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(effect->GetTechnique(2), nullptr);
  D3DXHANDLE next = nullptr;
  // A null start asks for the first technique; starting from the last one gives null, which ends
  // the walk.
  effect->FindNextValidTechnique(nullptr, &next);
  EXPECT_EQ(next, first);
  effect->FindNextValidTechnique(second, &next);
  EXPECT_EQ(next, nullptr);
  EXPECT_EQ(effect->SetTechnique("Second"), 0);
  EXPECT_EQ(effect->SetTechnique("Third"), kD3DFail);
  D3DXTECHNIQUE_DESC technique{};
  EXPECT_EQ(effect->GetTechniqueDesc(first, &technique), 0);
  EXPECT_STREQ(technique.Name, "Quad");
  EXPECT_EQ(technique.Passes, 1u);
  EXPECT_EQ(effect->GetTechniqueDesc("Third", &technique), D3DERR_INVALIDCALL);
  const char* tex = "tex";
  // Handles are compared as pointers here, so this expects the very string passed in to come back,
  // although the quad effect declares no parameter of that name. The shorter name gets null.
  EXPECT_EQ(effect->GetParameterByName(nullptr, tex), tex);
  EXPECT_EQ(effect->GetParameterByName(nullptr, "te"), nullptr);
  D3DXPARAMETER_DESC parameter{};
  ASSERT_EQ(effect->GetParameterDesc("WorldViewProjectionMatrix", &parameter), 0);
  EXPECT_EQ(parameter.Class, D3DXPC_MATRIX_ROWS);
  EXPECT_EQ(parameter.Type, D3DXPT_FLOAT);
  EXPECT_EQ(parameter.Rows, 4u);
  // For this matrix the count is of single floats, 4 rows of 4, and not of array elements.
  EXPECT_EQ(parameter.Elements, 16u);
  EXPECT_EQ(effect->GetParameterDesc("Nothing", &parameter), D3DERR_INVALIDCALL);
  effect->Release();
}

}  // namespace

TEST_F(EffectsOnDisplay, AFragmentProgramAloneReadsTheFixedFunctionColourAndCoordinates) {
  const char* text = R"(
float4 Colour(float4 c : COLOR0) : COLOR { return float4(c.rgb, 1); }
float4 Coordinates(float2 t : TEXCOORD0, float4 c : COLOR0) : COLOR { return float4(t, c.b, 1); }
technique ByColour { pass { CullMode = None; ZEnable = false; FragmentProgram = compile fp40 Colour(); } }
technique ByCoordinates { pass { CullMode = None; ZEnable = false; FragmentProgram = compile fp40 Coordinates(); } }
)";
  ID3DXEffect* effect = Make(text);
  ASSERT_TRUE(Imp(effect)->Compiled());
  // All corners carry the same colour and coordinates, so interpolation cannot alter them and the
  // centre pixel shows exactly what the fragment program received.
  struct V {
    float x, y, z;
    D3DCOLOR c;
    float u, v;
  } quad[4] = {{-1, -1, 0.5f, 0xFF00FF00, 1, 0.5f},
               {1, -1, 0.5f, 0xFF00FF00, 1, 0.5f},
               {1, 1, 0.5f, 0xFF00FF00, 1, 0.5f},
               {-1, 1, 0.5f, 0xFF00FF00, 1, 0.5f}};
  // For ByCoordinates, the coordinates (1, 0.5) become red and green and the colour's blue, 0,
  // becomes blue: 255, about 128 and 0, or 0xFF8000.
  struct Case {
    const char* technique;
    uint32_t want;
  } cases[] = {{"ByColour", 0x00FF00}, {"ByCoordinates", 0xFF8000}};
  // Several rounds: an input nothing writes reads whatever the last draw left.
  for (int round = 0; round < 3; ++round)
    for (const Case& c : cases) {
      sDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
      ASSERT_EQ(effect->SetTechnique(c.technique), 0);
      UINT passes = 0;
      effect->Begin(&passes, 0);
      effect->BeginPass(0);
      // The format has to match V as laid out: 12 bytes of position, 4 of colour and 8 of
      // coordinates, 24 in all.
      sDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
      ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(V)), 0);
      effect->EndPass();
      effect->End();
      const uint32_t got = PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF;
      // The channels are compared one by one because 0.5 scales to 127.5 and may round either way.
      // On the packed value, a step of one in green would be a difference of 256.
      EXPECT_NEAR(int(got >> 16), int(c.want >> 16), 1) << c.technique;
      EXPECT_NEAR(int((got >> 8) & 0xFF), int((c.want >> 8) & 0xFF), 1) << c.technique;
      EXPECT_NEAR(int(got & 0xFF), int(c.want & 0xFF), 1) << c.technique;
    }
  effect->Release();
}
