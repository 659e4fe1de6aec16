#pragma once
// A planned route drawn on the map: one ribbon part per path of the route (a path per step
// from one province to the next), each a strip on a cardinal spline through the leg's points,
// lifted above the ground, drawn with the arrow effect of an arrow type; the last part carries
// the head. The arrow's state counts hundredths of a part: as the unit advances the parts fill
// one after another, and the leading part goes when the unit enters the next province.
//
// The map derives from CMultipartArrow for the ground height (GetHeight) and calls Initialise
// at the end of its own constructor, when its GetHeight is in force. Parts are owned by the
// arrow and added to the set it is given; they are placed by the map.

#include "engine/foundation/list.h"
#include "engine/graphics/object3d.h"

class CArrowType;
class CGraphicsSet;
class CMultipartArrow;
class CTriangleListPrimitive;
class CTriangleStripPrimitive;

class CArrowPart : public C3dVisibleObject
{
public:
  // Copies the points (the last part's leg shortened for the head) and builds the strip.
  CArrowPart(CArrowType* type, CGraphics& graphics, CList<CVector3<float>> const& points, CGraphicsSet& set,
             int firstSpan, CMultipartArrow* owner, CVector3<float> const& origin, bool first, bool last);
  ~CArrowPart() override;

  // (Re)builds the strip from the points; one point or none gives no strip.
  void Initialize(bool first);
  void CalculateSegmentCubicSpline(CList<CVector3<float>> const& points, CArray<CVector3<float>>& positions,
                                   CArray<CVector2<float>>& coordinates, float width, float segmentsPerSpan,
                                   int firstSpan);
  // The head from the strip's last two vertices.
  void AddHead();

  // Strip and head with the arrow effect; nothing without a current display window or an
  // effect.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void RenderShadowPass(CGraphics* graphics, bool flag) override;
  void SetTime(float) override {}
  float GetTime() const override { return 0.0f; }
  void ConfigureType() override {}
  void SetProperties(CPropertyMap const&) override {}
  // An active part is never culled.
  bool GetInFrustum() const override { return IsActive(); }

  void SetProgress(int progress) { m_nProgress = progress; }
  int GetProgress() const { return m_nProgress; }
  int GetStepCount() const { return m_nStepCount; }
  CArray<CVector3<float>> const& GetPositions() const { return m_Positions; }
  CArray<CVector2<float>> const& GetTextureCoordinates() const { return m_TextureCoordinates; }
  CArray<int> const& GetColours() const { return m_Colours; }
  CList<CVector3<float>> const& GetPoints() const { return m_Points; }
  CTriangleStripPrimitive* GetStrip() const { return m_pStrip; }
  CTriangleListPrimitive* GetHead() const { return m_pHead; }
  // The head's six vertices as built (empty without a head).
  CArray<CVector3<float>> const& GetHeadVertices() const { return m_HeadVertices; }
  CVector3<float> const& GetOrigin() const { return m_Origin; }

private:
  CArrowType* m_pArrowType;
  CTriangleStripPrimitive* m_pStrip = nullptr;  // owned
  CGraphics& m_Graphics;
  CGraphicsSet& m_Set;
  CArray<CVector3<float>> m_Positions;  // relative to the origin
  CArray<CVector2<float>> m_TextureCoordinates;
  CArray<int> m_Colours;
  CList<CVector3<float>> m_Points;  // map space
  CTriangleListPrimitive* m_pHead = nullptr;  // owned; the last part's only
  CArray<CVector3<float>> m_HeadVertices;
  char const* m_hTechnique = nullptr;
  char const* m_hTexture = nullptr;
  char const* m_hCurrentState = nullptr;
  char const* m_hWorldViewProjection = nullptr;
  char const* m_hFirstColor = nullptr;
  char const* m_hSecondColor = nullptr;
  CMultipartArrow* m_pOwner;
  int m_nStepCount = 0;
  int m_nProgress = 0;  // 0 to 100
  int m_nFirstSpan;
  int m_nSegmentsPerSpan = 4;
  CVector3<float> m_Origin;
};

class CMultipartArrow
{
public:
  // Stores the arguments (paths and origins by reference, read only by Initialise); builds
  // nothing, since building asks GetHeight.
  CMultipartArrow(CArrowType* type, CGraphics& graphics, CGraphicsSet& set,
                  CList<CList<CVector3<float>>> const& paths, CList<CVector3<float>> const& origins, int firstSpan,
                  bool keepLastWhole);
  CMultipartArrow(CMultipartArrow const&) = delete;
  CMultipartArrow& operator=(CMultipartArrow const&) = delete;
  // Deactivates the parts and deletes them through the graphics owner.
  virtual ~CMultipartArrow();
  virtual void SetTime(float) {}
  virtual float GetTime() { return 0.0f; }
  // The ground height at map position (x, z); flat here.
  virtual float GetHeight(float x, float z);

  // One part per path with points, paired with the origins (paths beyond the last origin are
  // ignored), each added to the set; the head on the last part.
  void Initialise();
  CList<CArrowPart*> const& GetParts() const { return m_Parts; }
  int GetState() const { return m_nState; }
  // state += steps; part k gets state - 100 k, clamped to 0 .. 100.
  void Advance(int steps);
  void Activate();
  void Deactivate();
  // Deletes the leading part and starts the rest from 0; always answers null.
  CGraphicalObject* DeactivateNextPart();

private:
  CList<CList<CVector3<float>>> const& m_Paths;
  CList<CVector3<float>> const& m_Origins;
  CList<CArrowPart*> m_Parts;  // owned
  CGraphics& m_Graphics;
  CGraphicsSet& m_Set;
  int m_nState = 0;
  int m_nFirstSpan;
  CArrowType* m_pType;
  bool m_bKeepLastWhole;
};
