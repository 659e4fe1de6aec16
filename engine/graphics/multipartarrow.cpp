/*
 * Draws an arrow as a chain of parts, each a strip along a spline, with a head on the last. The
 * constructor of CMultipartArrow only stores its input; Initialise makes the parts, adds them to
 * the graphics set and keeps them in path order. Advance then spreads one running state over them,
 * 100 steps to a part. A part builds its strip on construction and draws it with the arrow type's
 * effect, and parts are deleted through the graphics owner.
 */
#include "engine/graphics/multipartarrow.h"

#include <cstring>

#include "engine/graphics/arrowgeometry.h"
#include "engine/graphics/arrowtype.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/geometryprimitives.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/graphicsset.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"

using namespace Windows;

namespace
{
D3DXVECTOR4 AsVector(CColor const& colour)
{
  float r, g, b, a;
  colour.Get(r, g, b, a);
  return D3DXVECTOR4(r, g, b, a);
}
}  // namespace

CArrowPart::CArrowPart(CArrowType* type, CGraphics& graphics, CList<CVector3<float>> const& points, CGraphicsSet& set,
                       int firstSpan, CMultipartArrow* owner, CVector3<float> const& origin, bool first, bool last)
    : C3dVisibleObject(type), m_pArrowType(type), m_Graphics(graphics), m_Set(set), m_Points(points),
      m_pOwner(owner), m_nFirstSpan(firstSpan), m_Origin(origin)
{
  // Has to come before Initialize, which builds the strip from m_Points.
  if (last)
    ArrowGeometry::ShortenLastLeg(m_Points);
  // Handles are looked up once here. A name the effect lacks gives a null handle, and Render skips
  // that setting.
  if (ID3DXEffect* effect = type != nullptr ? type->GetEffect() : nullptr)
  {
    m_hTechnique = effect->GetTechniqueByName("tec0");
    m_hTexture = effect->GetParameterByName(nullptr, "tex0");
    m_hCurrentState = effect->GetParameterByName(nullptr, "CurrentState");
    m_hWorldViewProjection = effect->GetParameterByName(nullptr, "WorldViewProjectionMatrix");
    m_hFirstColor = effect->GetParameterByName(nullptr, "vFirstColor");
    m_hSecondColor = effect->GetParameterByName(nullptr, "vSecondColor");
  }
  Initialize(first);
}

CArrowPart::~CArrowPart()
{
  delete m_pStrip;
  delete m_pHead;
}

void CArrowPart::Initialize(bool first)
{
  m_Positions.RemoveAll();
  m_TextureCoordinates.RemoveAll();
  m_Colours.RemoveAll();
  // A single point makes no span. The positions then stay empty, so the part has no strip and
  // AddHead adds nothing.
  if (m_Points.GetSize() <= 1)
    return;
  float const width = m_pArrowType != nullptr ? m_pArrowType->GetWidth() : 0.0f;
  CalculateSegmentCubicSpline(m_Points, m_Positions, m_TextureCoordinates, width,
                              static_cast<float>(m_nSegmentsPerSpan), m_nFirstSpan);
  m_Colours = ArrowGeometry::StepColours(m_Positions.GetSize(), first, m_nStepCount);
  delete m_pStrip;
  m_pStrip = nullptr;
  // A triangle strip needs at least three vertices.
  if (m_Positions.GetSize() >= 3)
    m_pStrip = m_Graphics.AddTriangleStrip(m_Positions, m_TextureCoordinates, CMatrix4<float>(), m_Colours);
}

void CArrowPart::CalculateSegmentCubicSpline(CList<CVector3<float>> const& points,
                                             CArray<CVector3<float>>& positions,
                                             CArray<CVector2<float>>& coordinates, float width, float segmentsPerSpan,
                                             int firstSpan)
{
  CMultipartArrow* owner = m_pOwner;
  // The geometry code asks for ground heights through this callback, answered by the owning arrow;
  // a part without an owner lies at height 0.
  ArrowGeometry::CalculateSegmentCubicSpline(
    points, m_Origin, [owner](float x, float z) { return owner != nullptr ? owner->GetHeight(x, z) : 0.0f; },
    positions, coordinates, width, segmentsPerSpan, firstSpan);
}

// Works from the last two positions of the finished strip, so Initialize must have run. A head
// already present is kept, which makes a repeated call do nothing.
void CArrowPart::AddHead()
{
  int const n = m_Positions.GetSize();
  if (n < 2 || m_pHead != nullptr)
    return;
  float const width = m_pArrowType != nullptr ? m_pArrowType->GetWidth() : 0.0f;
  CArray<CVector3<float>> vertices;
  CArray<CArray<CVector2<float>>> coordinates;
  if (!ArrowGeometry::Head(m_Positions[n - 2], m_Positions[n - 1], width, vertices, coordinates))
    return;
  CArray<CVector3<float>> normals;
  // One normal for each vertex, all straight up.
  for (int i = 0; i < vertices.GetSize(); ++i)
    normals.Add(CVector3<float>(0.0f, 1.0f, 0.0f));
  m_HeadVertices = vertices;
  CString const body = m_pArrowType != nullptr ? m_pArrowType->GetTexture() : CString();
  // Opaque alpha with the step count in the lowest byte: 20 steps give 0xFF000014. The mask keeps
  // a count above 255 from spilling into the other channels.
  int const colour = static_cast<int>(0xFF000000u | (static_cast<unsigned int>(m_nStepCount) & 0xFFu));
  m_pHead = m_Graphics.AddTriangleList(vertices, normals, m_RelativeMatrix, colour, CString(), body, &coordinates);
}

// Draws strip and head with the type's effect. The matrix, time, state and texture arguments are
// ignored: placement comes from m_AbsoluteMatrix and the texture from the arrow type.
void CArrowPart::Render(CGraphics* graphics, IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
                        IDirect3DTexture9*)
{
  CGraphics& owner = graphics != nullptr ? *graphics : m_Graphics;
  CDisplayWindow* window = owner.GetCurrentDisplayWindow();
  ID3DXEffect* effect = m_pArrowType != nullptr ? m_pArrowType->GetEffect() : nullptr;
  // A type without an effect has nothing to draw its arrows with.
  if (window == nullptr || effect == nullptr)
    return;
  IDirect3DDevice9* device = owner.GetDevice();
  // The arrow leaves the depth buffer unchanged, so it does not hide what is drawn after it. The
  // early returns are above this line, so writing is always switched on again at the end.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  if (m_hTechnique != nullptr)
    effect->SetTechnique(m_hTechnique);
  // Progress is a percentage of the step count, scaled by 1/256: progress 50 with 20 steps gives
  // 0.5 * 20 / 256 = 0.0390625.
  if (m_hCurrentState != nullptr)
    effect->SetFloat(m_hCurrentState, static_cast<float>(m_nProgress) / 100.0f * static_cast<float>(m_nStepCount) *
                                        0.00390625f);
  if (m_hWorldViewProjection != nullptr)
  {
    CCamera const& camera = window->GetCamera();
    // Vectors are rows here, so the order is world, view, projection.
    CMatrix4<float> const wvp = m_AbsoluteMatrix * camera.GetViewMatrix() * camera.GetProjectionMatrix();
    D3DXMATRIX matrix;
    std::memcpy(matrix.m, wvp.m, sizeof matrix.m);
    effect->SetMatrix(m_hWorldViewProjection, &matrix);
  }
  if (m_hFirstColor != nullptr)
  {
    // The alternative colour goes in as the first colour and the type's main colour as the second.
    D3DXVECTOR4 const first = AsVector(m_pArrowType->GetAlternativeColor());
    effect->SetVector(m_hFirstColor, &first);
  }
  if (m_hSecondColor != nullptr)
  {
    D3DXVECTOR4 const second = AsVector(m_pArrowType->GetColor());
    effect->SetVector(m_hSecondColor, &second);
  }
  UINT passes = 0;
  effect->Begin(&passes, 0);
  for (UINT pass = 0; pass < passes; ++pass)
  {
    effect->BeginPass(pass);
    if (m_hTexture != nullptr)
      effect->SetTexture(m_hTexture, owner.GetTextureHandler().GetTexture(m_pArrowType->GetTexture()));
    // Parameters set after BeginPass reach the device only through CommitChanges, so this must
    // stand between SetTexture and the draws.
    effect->CommitChanges();
    if (m_pStrip != nullptr)
      m_pStrip->Render();
    if (m_pHead != nullptr)
      m_pHead->Render(&owner.GetTextureHandler());
    effect->CommitChanges();
    effect->EndPass();
  }
  effect->End();
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

void CArrowPart::RenderShadowPass(CGraphics* graphics, bool)
{
  CGraphics& owner = graphics != nullptr ? *graphics : m_Graphics;
  // The shadow pass is the ordinary drawing; the values passed for matrix, time, state and texture
  // are ones Render does not use.
  Render(&owner, owner.GetDevice(), CMatrix4<float>(), 0.0f, 0, nullptr);
}

CMultipartArrow::CMultipartArrow(CArrowType* type, CGraphics& graphics, CGraphicsSet& set,
                                 CList<CList<CVector3<float>>> const& paths, CList<CVector3<float>> const& origins,
                                 int firstSpan, bool keepLastWhole)
    : m_Paths(paths), m_Origins(origins), m_Graphics(graphics), m_Set(set), m_nFirstSpan(firstSpan), m_pType(type),
      m_bKeepLastWhole(keepLastWhole)
{
}

CMultipartArrow::~CMultipartArrow()
{
  // Parts are deactivated while they still exist, then handed to the graphics owner with their set
  // for deletion; both must therefore outlive the arrow.
  Deactivate();
  for (CArrowPart* part : m_Parts)
    m_Graphics.Delete3dObject(part, m_Set);
  m_Parts.RemoveAll();
}

float CMultipartArrow::GetHeight(float, float)
{
  return 0.0f;
}

void CMultipartArrow::Initialise()
{
  bool first = true, last = false;
  int const lastIndex = m_Paths.GetSize() - 1;
  int index = 0;
  CList<CVector3<float>>::Iterator origin = m_Origins.GetHead();
  // Paths and origins are walked in step, and the shorter list ends the loop.
  for (CList<CList<CVector3<float>>>::Iterator path = m_Paths.GetHead(); path.IsValid() && origin.IsValid();
       ++path, ++origin, ++index)
  {
    // Goes by the position among all paths, empty ones included, which is why index also advances
    // past skipped paths.
    if (!m_bKeepLastWhole && index == lastIndex)
      last = true;
    if ((*path).IsEmpty())
      continue;
    CArrowPart* part = new CArrowPart(m_pType, m_Graphics, *path, m_Set, m_nFirstSpan, this, *origin, first, last);
    m_Set.Add3dObject(part);
    m_Parts.Append(part);
    // Cleared only once a part exists, so leading empty paths do not use up the mark for the first
    // part.
    first = false;
  }
  // The head goes on the last part made, whether or not m_bKeepLastWhole is set.
  if (!m_Parts.IsEmpty())
    m_Parts.GetTailData()->AddHead();
}

void CMultipartArrow::Advance(int steps)
{
  m_nState += steps;
  int k = 0;
  for (CArrowPart* part : m_Parts)
  {
    // Each part covers its own 100 steps, clamped to 0 to 100. At state 250, four parts get 100,
    // 100, 50 and 0. The state itself is not clamped, so negative steps run the arrow back.
    int progress = m_nState - 100 * k++;
    part->SetProgress(progress < 0 ? 0 : progress > 100 ? 100 : progress);
  }
}

void CMultipartArrow::Activate()
{
  for (CArrowPart* part : m_Parts)
    part->Activate();
}

void CMultipartArrow::Deactivate()
{
  for (CArrowPart* part : m_Parts)
    part->Deactivate();
}

CGraphicalObject* CMultipartArrow::DeactivateNextPart()
{
  if (m_Parts.IsEmpty())
    return nullptr;
  CArrowPart* leading = m_Parts.GetHeadData();
  leading->Deactivate();
  // The part leaves the list before it is deleted, so the list never holds a dead pointer.
  m_Parts.RemoveHead();
  m_Graphics.Delete3dObject(leading, m_Set);
  // The remaining parts start again from nothing, with the new head of the list filling first on
  // the next Advance.
  m_nState = 0;
  for (CArrowPart* part : m_Parts)
    part->SetProgress(0);
  return nullptr;
}
