// Light types read from their .gfx entries, the lights they make, the shadow matrices and how
// a set hands its lights to the device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "engine/graphics/lighttype.h"
#include "forwardingdevice.h"

namespace
{
// Reads one type's block (the statements without braces) and reports the reader's errors.
std::string ReadType(CObjectType& type, std::string const& text)
{
  // The memory file is given the blob's address, so the blob is declared first and outlives the
  // reader that draws on it.
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  type.Read(reader);
  return reader.GetErrors().GetStdString();
}

// One recorded call. `enable` has meaning for 'E' entries only; 'S' entries carry a 0 there.
struct LightCall
{
  char kind;  // 'S' SetLight, 'E' LightEnable
  Windows::DWORD index;
  Windows::BOOL enable;
};

// Stands in for the device and notes the two light calls in one list, so their order relative to
// each other can be checked. `types` grows on SetLight only: its entry n belongs to the n-th 'S'
// call, not to calls[n].
class CLightRecorder : public CForwardingDevice
{
public:
  Windows::HRESULT SetLight(Windows::DWORD index, Windows::D3DLIGHT9 const* light) override
  {
    calls.push_back({'S', index, 0});
    // The type is copied out at once, because the record behind the pointer belongs to the caller.
    types.push_back(light->Type);
    return 0;
  }
  Windows::HRESULT LightEnable(Windows::DWORD index, Windows::BOOL enable) override
  {
    calls.push_back({'E', index, enable});
    return 0;
  }
  std::vector<LightCall> calls;
  std::vector<Windows::DWORD> types;
};
} // namespace

TEST(LightType, ReadsEveryKeyAndMakesALightOfIt)
{
  CLightType type;
  // Statements are parted by white space and not by line ends: range, falloff, theta and phi share
  // one line.
  std::string errors = ReadType(type, "name = \"MapSetLight\"\n"
                                      "light = \"DirectionalLight\"\n"
                                      "diffuse = { 1 1 1 1 }\n"
                                      "specular = { 0.5 0.5 0.5 1 }\n"
                                      "ambient = { 0.1 0.2 0.3 1 }\n"
                                      "position = { 1 2 3 }\n"
                                      "direction = { 0 -1 0 }\n"
                                      "attenuation = { 1 0.5 0.25 }\n"
                                      "range = 100 falloff = 2 theta = 0.5 phi = 0.75\n"
                                      "loadType = \"INGAME\"\n"
                                      "norefcount = yes\n");
  // An unknown key leaves a message, as the test further down shows, so an empty text means that
  // each key here was recognised.
  EXPECT_EQ(errors, "");
  EXPECT_EQ(type.GetName(), CString("MapSetLight"));
  EXPECT_EQ(type.GetLoadType(), CObjectType::LOAD_TYPE_INGAME);
  EXPECT_TRUE(type.IsNoRefCount());
  std::unique_ptr<CLight> light(type.Instantiate());
  Windows::D3DLIGHT9 record = light->GetLight();
  EXPECT_EQ(record.Type, Windows::D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(light->GetDirection(), CVector3<float>(0, -1, 0));
  // The checks pick different components of the vectors and colours, such as Ambient.b and
  // Position.z, so values stored in the wrong order would show.
  EXPECT_EQ(record.Diffuse.r, 1.0f);
  EXPECT_EQ(record.Diffuse.a, 1.0f);
  EXPECT_EQ(record.Specular.g, 0.5f);
  EXPECT_EQ(record.Ambient.b, 0.3f);
  EXPECT_EQ(record.Position.z, 3.0f);
  EXPECT_EQ(record.Attenuation1, 0.5f);
  EXPECT_EQ(record.Attenuation2, 0.25f);
  EXPECT_EQ(record.Range, 100.0f);
  EXPECT_EQ(record.Falloff, 2.0f);
  EXPECT_EQ(record.Theta, 0.5f);
  EXPECT_EQ(record.Phi, 0.75f);
}

TEST(LightType, KindAndLoadTypeTexts)
{
  struct Case
  {
    char const* text;
    Windows::D3DLIGHTTYPE type;
    CObjectType::LOAD_TYPE loadType;
  };
  // The texts are matched with their case. "SpotLight" is expected to make a point light, while
  // "spotlight" matches nothing and leaves the default, the same spot light that an entry without
  // a kind gives. In the same way "ingame" leaves LOAD_TYPE_ALWAYS, where "INGAME" above is taken.
  Case const cases[] = {
    {"light = \"SpotLight\"", Windows::D3DLIGHT_POINT, CObjectType::LOAD_TYPE_ALWAYS},
    {"light = \"PointLight\"", Windows::D3DLIGHT_POINT, CObjectType::LOAD_TYPE_ALWAYS},
    {"light = \"spotlight\"", Windows::D3DLIGHT_SPOT, CObjectType::LOAD_TYPE_ALWAYS},
    {"name = \"NoKind\"", Windows::D3DLIGHT_SPOT, CObjectType::LOAD_TYPE_ALWAYS},
    {"loadType = \"FRONTEND\"", Windows::D3DLIGHT_SPOT, CObjectType::LOAD_TYPE_FRONTEND},
    {"loadType = \"ingame\"", Windows::D3DLIGHT_SPOT, CObjectType::LOAD_TYPE_ALWAYS},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.text);
    CLightType type;
    // A value that matches nothing is not an error: the text stays empty for "spotlight" and
    // "ingame" too.
    EXPECT_EQ(ReadType(type, c.text), "");
    std::unique_ptr<CLight> light(type.Instantiate());
    EXPECT_EQ(light->GetLight().Type, c.type);
    EXPECT_EQ(type.GetLoadType(), c.loadType);
  }
}

TEST(LightType, UnknownKeysAreReported)
{
  CLightType type;
  std::string errors = ReadType(type, "colour = { 1 2 3 }\nname = \"Still\"\n");
  EXPECT_NE(errors.find("Unexpected"), std::string::npos) << errors;
  EXPECT_EQ(type.GetName(), CString("Still")) << "reading goes on after the unknown key";
}

TEST(Light, ShadowMatricesFollowTheCameraHeight)
{
  CLight light;
  EXPECT_EQ(light.GetLight().Type, Windows::D3DLIGHT_SPOT);
  light.SetDirection(CVector3<float>(0, -1, 0));
  for (float t : {0.0f, 1.0f})
  {
    SCOPED_TRACE(t);
    light.UpdateMatrices(nullptr, CVector3<float>(10, 0, 20), t);
    Windows::D3DXMATRIX const& p = light.GetProjectionMatrix();
    // An orthographic projection maps depth zn to 0 and zf to 1.
    float zn = t == 0 ? 10.0f : 50.0f, zf = t == 0 ? 80.0f : 200.0f;
    // Both conditions together fix the two matrix elements. For t = 0 they give _33 = 1/70 and _43
    // = -10/70, so 80 maps to 80/70 - 10/70 = 1. For t = 1 they give 1/150 and -50/150.
    EXPECT_NEAR(zn * p._33 + p._43, 0.0f, 1e-5f);
    EXPECT_NEAR(zf * p._33 + p._43, 1.0f, 1e-5f);
  }
  // The eye lies 60 lengths of the direction behind the centre: the centre is 60 ahead.
  Windows::D3DXMATRIX const& v = light.GetViewMatrix();
  // Vectors are rows, so the depth of the centre (10, 0, 20, 1) is its product with the third
  // column of the matrix. The matrix is the one left by the last pass, t = 1.
  float depth = 10 * v._13 + 0 * v._23 + 20 * v._33 + v._43;
  EXPECT_NEAR(depth, 60.0f, 1e-4f);
}

TEST(GraphicsSet, ActiveLightsTakeTheNextIndexAndTheRestAreDisabled)
{
  // The set is handed the lights' addresses. Declared before it, they are destroyed after it.
  CLight a, b, c;
  a.Activate();
  c.Activate();
  c.SetType(Windows::D3DLIGHT_DIRECTIONAL);
  CGraphicsSet set;
  set.AddLight(&a);
  set.AddLight(&b);
  set.AddLight(&c);
  CLightRecorder device;
  EXPECT_EQ(set.RenderLights(&device), 2);
  std::vector<std::string> seen;
  for (LightCall const& call : device.calls)
    seen.push_back(std::string(1, call.kind) + std::to_string(call.index) + (call.kind == 'E' ? (call.enable ? "+" : "-") : ""));
  // Light a takes index 0. The inactive b switches index 1 off but does not use it up, so c is set
  // and enabled at 1 straight after. The remaining indices 2 to 7 are then disabled, which covers
  // eight in all.
  std::vector<std::string> expected = {"S0", "E0+", "E1-", "S1", "E1+", "E2-", "E3-", "E4-", "E5-", "E6-", "E7-"};
  EXPECT_EQ(seen, expected);
  // The second type is c's, which shows that index 1 was filled by c and not by the skipped b.
  EXPECT_EQ(device.types, (std::vector<Windows::DWORD>{Windows::D3DLIGHT_SPOT, Windows::D3DLIGHT_DIRECTIONAL}));

  CGraphicsSet dark;
  CLightRecorder none;
  // An empty set still sends eight disabling calls, so lights enabled by a set drawn earlier do
  // not stay on.
  EXPECT_EQ(dark.RenderLights(&none), 0);
  EXPECT_EQ(none.calls.size(), 8u);
}
