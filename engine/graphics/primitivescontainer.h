#pragma once
// The holder of hand-built geometry: one vertex buffer, an optional index buffer and an
// optional vertex declaration, with the counts and formats needed to draw them. Buffers are
// made in the managed pool (they survive a lost device) or the default pool; the container
// owns one reference to each device object and releases them in Release and its destructor.

namespace Windows {
struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexDeclaration9;
}  // namespace Windows

class CPrimitivesContainer
{
public:
  enum PRIMITIVE_TYPE : int
  {
    TRIANGLE_LIST = 0,
    TRIANGLE_STRIP = 1,  // any value but 0 draws strips
  };

  CPrimitivesContainer(bool managed, PRIMITIVE_TYPE type);
  CPrimitivesContainer(CPrimitivesContainer const&) = delete;
  CPrimitivesContainer& operator=(CPrimitivesContainer const&) = delete;
  ~CPrimitivesContainer();

  // For buffers made afterwards, and for the next draw.
  void SetManaged(bool managed) { m_bManaged = managed; }
  void SetPrimitiveType(PRIMITIVE_TYPE type) { m_nPrimitiveType = type; }
  bool IsEmpty() const { return m_nVertices == 0 && m_nPrimitives == 0; }

  // count × vertexSize bytes, write-only (and dynamic); the device's result.
  int CreateVertices(Windows::IDirect3DDevice9* device, int count, int vertexSize, unsigned int format, bool dynamic,
                     bool keepContents);
  // 2 or 4 bytes an index; a triangle per three indices. The device's result.
  int CreateIndices(Windows::IDirect3DDevice9* device, int count, bool sixteenBit);
  void SetVertexDeclaration(Windows::IDirect3DVertexDeclaration9* declaration);
  // The whole buffer; a dynamic one without keepContents is discarded.
  void* LockVertices();
  void UnlockVertices();
  void* LockIndices();
  void UnlockIndices();

  // Everything: indexed when there are indices, else the list or strip of the vertices.
  void Render(Windows::IDirect3DDevice9* device);
  // These vertices with another container's indices, as a triangle list.
  void Render(Windows::IDirect3DDevice9* device, CPrimitivesContainer& indices);
  // count vertices from first over a shared index buffer: `triangles` of them, or with none
  // given, the vertices as quads (count / 2 triangles).
  void Render(Windows::IDirect3DDevice9* device, int first, int count, CPrimitivesContainer& indices,
              int triangles = -1);
  // Drops the three device objects and the counts and format; the settings stay.
  void Release();

  int GetNumPrimitives() const { return m_nPrimitives; }
  int GetNumVertices() const { return m_nVertices; }
  Windows::IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertices; }
  Windows::IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pIndices; }

private:
  void SetStream(Windows::IDirect3DDevice9* device);

  Windows::IDirect3DVertexBuffer9* m_pVertices = nullptr;
  Windows::IDirect3DIndexBuffer9* m_pIndices = nullptr;
  Windows::IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
  int m_nVertices = 0;
  int m_nPrimitives = 0;  // indices / 3
  bool m_bManaged;
  bool m_bDynamic = false;
  bool m_bKeepContents = false;
  bool m_bSixteenBit = false;
  int m_nVertexSize = 0;       // bytes, the stream stride
  unsigned int m_nFormat = 0;  // FVF code; 0 sets none
  PRIMITIVE_TYPE m_nPrimitiveType;
};
