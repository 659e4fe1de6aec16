// The OpenGL state that render, texture-stage, transform and lighting calls leave, read
// back with glGet* on a real context.
#define LAYER_LOG_NAME "states"
#include "devicefixture.h"

#include <cmath>
#include <cstring>

#include "platform/d3d9/lighting.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace {
// Makes a Direct3D call, lets the device update where the state is deferred, and reads the OpenGL
// state or a drawn pixel back. Blend, alpha test, combiner, matrix and colour-material settings
// are read after Update, while fog, culling, the colour mask and lights are read straight after
// the call. The tests share one device, so several of them put back what they changed before they
// end. The helper copies a float's bits into a DWORD, because a render state carries a float such
// as the fog start as its bit pattern and a plain conversion would turn 10.5 into 10.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}
}  // namespace

TEST_F(DeviceOnDisplay, BlendFunctionIsSentAtTheNextUpdate) {
  MakeCurrent();
  sDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  sDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // The two calls above are only recorded, so OpenGL still has the factor it had before.
  EXPECT_EQ(Integer(GL_BLEND_SRC), GL_ONE) << "deferred until the update";
  Imp()->Update(false, false);
  EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(Integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  // A factor outside the table keeps the previous one but is sent again.
  glBlendFunc(GL_ZERO, GL_ZERO);
  // Both OpenGL factors were just set to zero behind the layer's back. Reading GL_SRC_ALPHA after
  // the update therefore proves two things: the unsupported factor did not replace the stored one,
  // and the function was sent again.
  sDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA);
  Imp()->Update(false, false);
  EXPECT_EQ(Integer(GL_BLEND_SRC), GL_SRC_ALPHA);
  sDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  sDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

TEST_F(DeviceOnDisplay, AlphaTestFogAndMasks) {
  MakeCurrent();
  sDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  // The reference is a byte in Direct3D and a fraction in OpenGL: 128 becomes 128 / 255, about
  // 0.502.
  sDevice->SetRenderState(D3DRS_ALPHAREF, 128);
  Imp()->Update(false, false);
  EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GL_GEQUAL);
  EXPECT_NEAR(Floats(GL_ALPHA_TEST_REF, 1)[0], 128.0f / 255.0f, 1e-6f);
  sDevice->SetRenderState(D3DRS_ALPHAFUNC, 99);
  Imp()->Update(false, false);
  EXPECT_EQ(Integer(GL_ALPHA_TEST_FUNC), GL_ALWAYS) << "an unknown function takes always";

  sDevice->SetRenderState(D3DRS_FOGENABLE, 1);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  // A marker value: the query reports 1 and must leave the caller's variable as it was.
  DWORD untouched = 77;
  EXPECT_EQ(Imp()->Stages().GetState(D3DRS_FOGENABLE, &untouched), 1);
  EXPECT_EQ(untouched, 77u);
  // The colour is packed as alpha, red, green, blue, so 0x80FF0000 gives red 1, green 0 and alpha
  // 128 / 255. OpenGL returns them in the order red, green, blue, alpha, which puts alpha at index
  // 3.
  sDevice->SetRenderState(D3DRS_FOGCOLOR, 0x80FF0000);
  const std::vector<float> fog = Floats(GL_FOG_COLOR, 4);
  EXPECT_FLOAT_EQ(fog[0], 1.0f);
  EXPECT_FLOAT_EQ(fog[1], 0.0f);
  EXPECT_NEAR(fog[3], 128.0f / 255.0f, 1e-6f);
  sDevice->SetRenderState(D3DRS_FOGSTART, FloatBits(10.5f));
  EXPECT_FLOAT_EQ(Floats(GL_FOG_START, 1)[0], 10.5f);
  sDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  EXPECT_EQ(Integer(GL_FOG_MODE), GL_LINEAR);
  sDevice->SetRenderState(D3DRS_FOGENABLE, 0);

  // Bit 0 is red, bit 1 green, bit 2 blue and bit 3 alpha, so 5 allows red and blue and blocks the
  // other two.
  sDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0x5);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  EXPECT_TRUE(mask[0] && !mask[1] && mask[2] && !mask[3]);
  // Writing to the four channels is allowed again, or later clears and draws would lose green and
  // alpha.
  sDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 15);

  // Direct3D names the winding to remove, OpenGL the side. Since front faces are clockwise here,
  // removing clockwise triangles means GL_FRONT and removing counter-clockwise ones means GL_BACK.
  struct Cull {
    DWORD mode;
    bool enabled;
    GLenum face;
  } culls[] = {{D3DCULL_CW, true, GL_FRONT}, {D3DCULL_CCW, true, GL_BACK}, {D3DCULL_NONE, false, 0}};
  for (const Cull& c : culls) {
    sDevice->SetRenderState(D3DRS_CULLMODE, c.mode);
    EXPECT_EQ(bool(glIsEnabled(GL_CULL_FACE)), c.enabled) << c.mode;
    // With culling off the face setting has no effect, so it is not compared.
    if (c.enabled) {
      EXPECT_EQ(Integer(GL_CULL_FACE_MODE), GLint(c.face));
    }
  }
  EXPECT_EQ(Integer(GL_FRONT_FACE), GL_CW) << "front faces are clockwise";
  // A state the layer does not take is reported as a failure, not silently accepted.
  EXPECT_EQ(sDevice->SetRenderState(209, 1), kD3DFail);
}

TEST_F(DeviceOnDisplay, StageCombinerSourcesByOperation) {
  MakeCurrent();
  auto& stages = Imp()->Stages();
  // Modulate of texture and diffuse swaps the sources.
  sDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  sDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  sDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  sDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  sDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  sDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  Imp()->Update(false, false);
  // glGetTexEnv reads the active texture unit, so unit 0 has to be selected before stage 0 can be
  // checked.
  glActiveTexture(GL_TEXTURE0);
  GLint value = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
  EXPECT_EQ(value, GL_COMBINE);
  // Argument 1 was the texture and argument 2 the diffuse colour, yet source 0 is now the diffuse
  // colour and source 1 the texture. A product does not depend on the order, so the picture is the
  // same.
  glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE0_RGB, &value);
  EXPECT_EQ(value, GL_PRIMARY_COLOR);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE1_RGB, &value);
  EXPECT_EQ(value, GL_TEXTURE);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_COMBINE_RGB, &value);
  EXPECT_EQ(value, GL_MODULATE);

  // Select the texture for colour and alpha: plain replace, no combiner.
  stages.SetOneTextureOnly();
  Imp()->Update(false, false);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
  EXPECT_EQ(value, GL_REPLACE);

  // Modulate 2x scales the colour.
  sDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  Imp()->Update(false, false);
  float scale = 0;
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
  EXPECT_FLOAT_EQ(scale, 2.0f);

  // The texture factor becomes the constant colour.
  sDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF00FF00);
  sDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  sDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  Imp()->Update(false, false);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE0_RGB, &value);
  EXPECT_EQ(value, GL_CONSTANT);
  float constant[4];
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
  // Index 1 is green and index 0 red: 0xFF00FF00 has a green byte of 255 and a red byte of 0.
  EXPECT_FLOAT_EQ(constant[1], 1.0f);
  EXPECT_FLOAT_EQ(constant[0], 0.0f);

  DWORD passes = 0;
  EXPECT_EQ(sDevice->ValidateDevice(&passes), 0) << "Mesa has the combiners asked for";
  EXPECT_EQ(passes, 1u);
  // Stage 9 is beyond those the layer keeps. Disabling it is accepted as having nothing to do,
  // while giving it an argument fails.
  EXPECT_EQ(sDevice->SetTextureStageState(9, D3DTSS_COLOROP, D3DTOP_DISABLE), 0);
  EXPECT_EQ(sDevice->SetTextureStageState(9, D3DTSS_COLORARG1, D3DTA_TEXTURE), kD3DFail);
  // Leaves stage 0 on the plain texture setup and sends it, so the combiner and constant colour do
  // not reach the next test.
  stages.SetOneTextureOnly();
  Imp()->Update(false, false);
}

TEST_F(DeviceOnDisplay, PushAndPopNestFourDeep) {
  auto& stages = Imp()->Stages();
  // One push more than the stack holds: the depth stops at 4 and the extra call has to be
  // harmless.
  for (int i = 0; i < 5; ++i) stages.Push();
  EXPECT_EQ(stages.PushDepth(), 4) << "a fifth push changes nothing";
  sDevice->SetRenderState(D3DRS_ALPHAREF, 9);
  // The fifth pop meets an empty stack and must leave the depth at 0. The reference value 9 was
  // set after the pushes, so the first pop already discards it.
  for (int i = 0; i < 5; ++i) stages.Pop();
  EXPECT_EQ(stages.PushDepth(), 0);
  DWORD ref = 0;
  sDevice->GetRenderState(D3DRS_ALPHAREF, &ref);
  EXPECT_NE(ref, 9u) << "pop restored the state pushed";
}

TEST_F(DeviceOnDisplay, TransformsLoadWorldTimesViewAndFlipForTextures) {
  MakeCurrent();
  D3DXMATRIX world, view, projection;
  D3DXMatrixTranslation(&world, 1, 2, 3);
  D3DXMatrixScaling(&view, 2, 2, 2);
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 4.0f / 3.0f, 1, 100);
  sDevice->SetTransform(D3DTS_WORLD, &world);
  D3DXMATRIX first;
  D3DXMatrixRotationZ(&first, 0.3f);
  // The view is set twice before the update. The load counter then rises by one, which shows that
  // matrices are combined and loaded at the update and not at each SetTransform.
  sDevice->SetTransform(D3DTS_VIEW, &first);
  sDevice->SetTransform(D3DTS_VIEW, &view);
  sDevice->SetTransform(D3DTS_PROJECTION, &projection);
  const int loadsBefore = Imp()->Transforms().ModelViewLoads();
  Imp()->Update(false, false);
  EXPECT_EQ(Imp()->Transforms().ModelViewLoads(), loadsBefore + 1);
  // Direct3D multiplies row vectors, so world comes first. Its row-by-row storage has the same
  // memory layout as OpenGL's column-by-column one for column vectors, so the 16 numbers are
  // compared in order without transposing.
  const D3DXMATRIX expected = world * view;
  const std::vector<float> modelView = Floats(GL_MODELVIEW_MATRIX, 16);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(modelView[i], (&expected._11)[i]);
  // Element 5 of the OpenGL array is the vertical scale, the same place as _22.
  const std::vector<float> loaded = Floats(GL_PROJECTION_MATRIX, 16);
  EXPECT_FLOAT_EQ(loaded[5], projection._22);

  Imp()->Transforms().SetRenderToTexture(true);
  Imp()->Update(false, false);
  EXPECT_FLOAT_EQ(Floats(GL_PROJECTION_MATRIX, 16)[5], -projection._22) << "flipped for a texture target";
  D3DXMATRIX back;
  // The flip belongs to what is sent to OpenGL. The stored matrix stays as the caller gave it, or
  // a get followed by a set would flip the picture twice.
  sDevice->GetTransform(D3DTS_PROJECTION, &back);
  EXPECT_FLOAT_EQ(back._22, projection._22);
  Imp()->Transforms().SetRenderToTexture(false);
  EXPECT_EQ(Imp()->Transforms().SetTransform(D3DTS_TEXTURE0 + 1, &world), kD3DFail);

  // Pixel coordinates with the origin top left: (0, 0) is the top-left corner.
  Imp()->Transforms().Push();
  // This loads its matrices at once, without an Update. The Push before it and the Pop below keep
  // the pixel projection from staying in place of the engine's own.
  Imp()->Transforms().SetPixelCoordsTL();
  const std::vector<float> ortho = Floats(GL_PROJECTION_MATRIX, 16);
  // y' = 2 (H - y) / H - 1: y = 0 maps to +1, the top.
  EXPECT_NEAR(ortho[5] * 0 + ortho[13], 1.0f, 1e-5f);
  // The bottom edge by the same formula: y = H gives 2 (H - H) / H - 1 = -1.
  EXPECT_NEAR(ortho[5] * kHeight + ortho[13], -1.0f, 1e-5f);
  Imp()->Transforms().Pop();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // The following tests draw in clip space or set no matrices of their own, so identity has to be
  // left behind.
  sDevice->SetTransform(D3DTS_WORLD, &identity);
  sDevice->SetTransform(D3DTS_VIEW, &identity);
  sDevice->SetTransform(D3DTS_PROJECTION, &identity);
}

TEST_F(DeviceOnDisplay, LightsMaterialAndColourMaterial) {
  MakeCurrent();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // OpenGL multiplies a light's position by the model-view matrix at the moment it is set. With
  // world and view at identity, the values read back are the ones that were sent.
  sDevice->SetTransform(D3DTS_WORLD, &identity);
  sDevice->SetTransform(D3DTS_VIEW, &identity);
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  // A light travelling down, (0, -1, 0), is sent as the position (0, 1, 0, 0). The zero in w tells
  // OpenGL that it is a direction and not a place.
  light.Direction = {0, -1, 0};
  light.Diffuse = {1, 0.5f, 0.25f, 1};
  light.Attenuation0 = std::nanf("");
  ASSERT_EQ(sDevice->SetLight(0, &light), 0);
  float position[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_FLOAT_EQ(position[1], 1.0f) << "a directional light shines from the opposite side";
  EXPECT_FLOAT_EQ(position[3], 0.0f);
  float attenuation = -1;
  glGetLightfv(GL_LIGHT0, GL_CONSTANT_ATTENUATION, &attenuation);
  EXPECT_FLOAT_EQ(attenuation, 0.0f) << "NaN is sent as 0";
  light.Type = D3DLIGHT_SPOT;
  light.Theta = 0.5f;
  light.Phi = 1.0f;
  sDevice->SetLight(1, &light);
  float cutoff = 0;
  glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
  EXPECT_NEAR(cutoff, 50.13f, 0.01f);
  // OpenGL promises eight lights, numbered 0 to 7, so index 8 is refused.
  EXPECT_EQ(sDevice->SetLight(8, &light), kD3DFail);
  sDevice->LightEnable(0, 1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  sDevice->LightEnable(0, 0);

  D3DMATERIAL9 material{};
  // OpenGL accepts shininess from 0 to 128 and rejects larger values with an error, leaving the
  // old one in force. The power 200 therefore has to be limited to 128 before it is sent.
  material.Power = 200;
  sDevice->SetMaterial(&material);
  float shininess = 0;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  EXPECT_FLOAT_EQ(shininess, 128.0f);

  // OpenGL lets the vertex colour drive one choice of material parameters at a time. Diffuse and
  // ambient both taken from the first colour give the combined mode; when ambient comes from the
  // second colour, diffuse alone is tracked. With vertex colours switched off, or no source naming
  // one, tracking is disabled.
  struct Sources {
    DWORD diffuse, specular, ambient, emissive, colorVertex;
    GLenum mode;
    bool enabled;
  } cases[] = {
      {D3DMCS_COLOR1, D3DMCS_MATERIAL, D3DMCS_COLOR1, D3DMCS_MATERIAL, 1, GL_AMBIENT_AND_DIFFUSE, true},
      {D3DMCS_COLOR1, D3DMCS_COLOR2, D3DMCS_COLOR2, D3DMCS_MATERIAL, 1, GL_DIFFUSE, true},
      {D3DMCS_COLOR1, D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL, 0, GL_DIFFUSE, false},
      {D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL, 1, 0, false},
  };
  for (const Sources& c : cases) {
    sDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, c.diffuse);
    sDevice->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, c.specular);
    sDevice->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, c.ambient);
    sDevice->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, c.emissive);
    sDevice->SetRenderState(D3DRS_COLORVERTEX, c.colorVertex);
    Imp()->Update(false, false);
    EXPECT_EQ(bool(glIsEnabled(GL_COLOR_MATERIAL)), c.enabled) << c.mode;
    // The last case has no mode to compare, because nothing is tracked there.
    if (c.mode) {
      EXPECT_EQ(Integer(GL_COLOR_MATERIAL_PARAMETER), GLint(c.mode));
    }
  }
  sDevice->SetRenderState(D3DRS_LIGHTING, 0);
  // Lighting was off before the temporary change, so ending the change must leave it off and not
  // simply switch it on.
  Imp()->Lighting().StartTemporaryNoLighting();
  Imp()->Lighting().CleanTemporaryNoLighting();
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "the engine's setting is restored";
  sDevice->SetRenderState(D3DRS_AMBIENT, 0xFF808080);
  EXPECT_NEAR(Floats(GL_LIGHT_MODEL_AMBIENT, 4)[0], 128.0f / 255.0f, 1e-6f);
}

TEST_F(DeviceOnDisplay, VerticesWithoutADiffuseColourAreLitWithTheMaterial) {
  PlainState();
  Imp()->Stages().SetColorOnly();
  // The quads share the depth 0.5 and are drawn over each other without a clear, so the depth test
  // must not decide which one shows.
  sDevice->SetRenderState(D3DRS_ZENABLE, 0);
  sDevice->SetRenderState(D3DRS_LIGHTING, 1);
  // Without ambient light the result comes from the one directional light alone.
  sDevice->SetRenderState(D3DRS_AMBIENT, 0);
  // The diffuse colour from the vertices where they have one, everything else from the material.
  sDevice->SetRenderState(D3DRS_COLORVERTEX, 1);
  sDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  for (D3DRENDERSTATETYPE s : {D3DRS_SPECULARMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE})
    sDevice->SetRenderState(s, D3DMCS_MATERIAL);
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 1, 1, 1};
  // The light travels along +z and the normals point along -z, so it strikes the quad head on at
  // full strength. The lit colour is then exactly the diffuse colour, with no shading to allow
  // for.
  light.Direction = {0, 0, 1};
  sDevice->SetLight(0, &light);
  sDevice->LightEnable(0, 1);
  D3DMATERIAL9 material{};
  material.Diffuse = {1, 0, 0, 1};
  sDevice->SetMaterial(&material);
  struct Plain {
    float x, y, z, nx, ny, nz;
  } plain[4] = {{-1, -1, 0.5f, 0, 0, -1}, {1, -1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, 1, 0.5f, 0, 0, -1}};
  struct Coloured {
    float x, y, z, nx, ny, nz;
    D3DCOLOR c;
  } coloured[4] = {{-1, -1, 0.5f, 0, 0, -1, 0xFF00FF00},
                   {1, -1, 0.5f, 0, 0, -1, 0xFF00FF00},
                   {1, 1, 0.5f, 0, 0, -1, 0xFF00FF00},
                   {-1, 1, 0.5f, 0, 0, -1, 0xFF00FF00}};
  // Without a vertex colour the material's red; with one, the vertex's green; and the
  // material again after the colour was tracked.
  for (int round = 0; round < 2; ++round) {
    // Position and normal, 24 bytes a vertex. With no colour in the vertex, tracking has to be off
    // for this draw even though the render states ask for the vertex colour.
    sDevice->SetFVF(0x12);
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, plain, sizeof(Plain)), 0);
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0xFF0000u) << "round " << round;
    // The same layout with a colour after the normal, 28 bytes a vertex. The second round shows
    // that this draw leaves no green behind in the material.
    sDevice->SetFVF(0x52);
    ASSERT_EQ(sDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, coloured, sizeof(Coloured)), 0);
    EXPECT_EQ(PixelAt(kWidth / 2, kHeight / 2) & 0xFFFFFF, 0x00FF00u) << "round " << round;
  }
  sDevice->LightEnable(0, 0);
  sDevice->SetRenderState(D3DRS_LIGHTING, 0);
}
