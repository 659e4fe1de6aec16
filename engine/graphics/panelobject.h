#pragma once
// A textured unit square in the world (a `panelType` block): two triangles in the object's
// x-y plane, drawn from a strip tinted by the object's modulate colour and a textured list,
// and picked by a ray-triangle test. After each drawing the panel matrix holds the inverse of
// the view's rotation; SetAbsoluteWorldMatrix puts it in front of a placement, so the panel
// faces the camera.

#include "engine/graphics/object3d.h"
#include "engine/graphics/objecttype.h"

class CTriangleListPrimitive;
class CTriangleStripPrimitive;

class CPanelType : public C3dObjectType
{
public:
  explicit CPanelType(CGraphics& graphics) : m_pGraphics(&graphics) {}

  void Write(CWriter&) override {}
  // textureFile; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  // A new panel, owned by the caller.
  C3dVisibleObject* Instantiate() override;

  CString const& GetTextureFile() const { return m_TextureFile; }

private:
  CString m_TextureFile;
  CGraphics* m_pGraphics;
};

class CPanelObject : public C3dVisibleObject
{
public:
  CPanelObject(CPanelType* type, CGraphics& graphics, CString const& texture, CTextureHandler* textures);
  // Gives back both primitives and the white texture's hold.
  ~CPanelObject() override;

  // The tinted strip, then the textured list untinted; the panel matrix follows the view.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  // The distance to the square along the ray (view matrix, view-space direction), -1 on a miss.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& view, CVector3<float> direction,
                          CVector3<float>& hit, bool vertical) override;
  // absolute = panel matrix × matrix.
  virtual void SetAbsoluteWorldMatrix(CMatrix4<float> const& matrix);

  CMatrix4<float> const& GetPanelMatrix() const { return m_PanelMatrix; }
  CArray<CVector3<float>> const& GetCorners() const { return m_Corners; }
  CTriangleListPrimitive* GetList() const { return m_pList; }
  CTriangleStripPrimitive* GetStrip() const { return m_pStrip; }

private:
  CGraphics* m_pGraphics;
  CArray<CVector3<float>> m_Corners;
  CString m_Text;
  CTextureHandler* m_pTextureHandler;
  CTriangleListPrimitive* m_pList = nullptr;    // owned
  CTriangleStripPrimitive* m_pStrip = nullptr;  // owned
  CMatrix4<float> m_PanelMatrix;
  int m_nWhiteTexture = -1;
};
