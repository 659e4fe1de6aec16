#pragma once
// A flat textured shape in the world (a `primitiveType` block): the type holds the texture
// and the size and position lists; each instance has the graphics owner build a fixed
// triangle at the position's depth and prepares a water effect and a bump texture for it.
// Neither draws anything and an instance is never hit.

#include "engine/graphics/object3d.h"
#include "engine/graphics/objecttype.h"

class CTriangleListPrimitive;

class CPrimitiveType : public C3dObjectType
{
public:
  explicit CPrimitiveType(CGraphics& graphics) : m_pGraphics(&graphics) {}

  void Write(CWriter&) override {}
  // textureFile, size (a list, x and y used), position (a list, x, y and z used); the rest to
  // the object type.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              Windows::IDirect3DTexture9*) override
  {
  }
  // A new primitive object, owned by the caller; missing list values are 0.
  C3dVisibleObject* Instantiate() override;
  CArray<CRenderBlock*>* GetRenderBlocks() override { return nullptr; }
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}
  float LineIntersect(CVector3<float>, CVector3<float>, CVector3<float>&, bool) override { return -1.0f; }
  float GetClosest(CVector2<float>) override { return -1.0f; }

  CString const& GetTextureFile() const { return m_TextureFile; }
  CArray<float> const& GetSizeList() const { return m_Size; }
  CArray<float> const& GetPositionList() const { return m_Position; }

private:
  CString m_TextureFile;
  CGraphics* m_pGraphics;
  CArray<float> m_Size;
  CArray<float> m_Position;
};

class CPrimitiveObject : public C3dVisibleObject
{
public:
  CPrimitiveObject(CPrimitiveType* type, CGraphics& graphics, Windows::IDirect3DDevice9* device, CString texture,
                   CTextureHandler* textures, CVector2<float> size, CVector3<float> position);
  // Gives back the triangle, the effect and the bump texture hold.
  ~CPrimitiveObject() override;

  void ConfigureType() override {}
  void SetTime(float) override {}
  float GetTime() const override { return 0.0f; }
  float IntersectDistance(CVector2<float>, CMatrix4<float> const&, CVector3<float>, CVector3<float>&, bool) override
  {
    return -1.0f;
  }
  CString const& GetTexture() const override { return m_TextureName; }
  // Draws nothing, as the common Render.
  void Render(CGraphics*, Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short,
              Windows::IDirect3DTexture9*) override
  {
  }
  void Render(Windows::IDirect3DDevice9*, CMatrix4<float> const&, float, unsigned short, Windows::IDirect3DTexture9*) {}

  CTriangleListPrimitive* GetPrimitive() const { return m_pPrimitive; }
  CArray<CVector3<float>> const& GetCorners() const { return m_Corners; }
  CVector2<float> const& GetSize() const { return m_Size; }
  CVector3<float> const& GetPosition() const { return m_Position; }
  Windows::ID3DXEffect* GetWaterEffect() const { return m_pWaterEffect; }
  int GetBumpTextureNumber() const { return m_nBumpTexture; }
  CGraphics* GetGraphics() const { return m_pGraphics; }

private:
  CTriangleListPrimitive* m_pPrimitive = nullptr;  // owned
  CGraphics* m_pGraphics;
  CTextureHandler* m_pTextureHandler;
  CVector2<float> m_Size;
  CVector3<float> m_Position;
  CString m_TextureName;
  Windows::ID3DXEffect* m_pWaterEffect = nullptr;  // owned
  int m_nBumpTexture = -1;
  CArray<CVector3<float>> m_Corners;
};
