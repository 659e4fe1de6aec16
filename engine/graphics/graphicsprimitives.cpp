// CGraphics: static geometry in fixed vertex layouts, and the screen objects that follow the
// device (2D lines, pie charts).
#include <cstring>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/graphics/geometryprimitives.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/lineobject.h"
#include "engine/graphics/piechart.h"
#include "platform/d3d9/d3d9.h"

using namespace Windows;

namespace
{
constexpr DWORD kLockNoSysLock = 0x800;

// Appends the floats and words of one vertex field by field.
class CVertexWriter
{
public:
  // Copies the raw bytes, so nothing is padded or aligned between fields. The size of a vertex is
  // the plain sum of what was written for it, and the strides set below must match that sum.
  void Float(float value)
  {
    unsigned char bytes[4];
    std::memcpy(bytes, &value, 4);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + 4);
  }
  void Vector(CVector3<float> const& v)
  {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  void Uv(CVector2<float> const& uv)
  {
    Float(uv.x);
    Float(uv.y);
  }
  // The colour goes in as one 32-bit word in the machine's byte order and takes 4 bytes, where a
  // vector takes 12 and a pair of coordinates 8.
  void Colour(uint32_t colour)
  {
    unsigned char bytes[4];
    std::memcpy(bytes, &colour, 4);
    m_Bytes.insert(m_Bytes.end(), bytes, bytes + 4);
  }
  std::vector<unsigned char> const& Bytes() const { return m_Bytes; }

private:
  std::vector<unsigned char> m_Bytes;
};

// A managed write-only buffer holding the bytes; null when it cannot be made.
IDirect3DVertexBuffer9* FillBuffer(IDirect3DDevice9* device, std::vector<unsigned char> const& bytes, DWORD fvf)
{
  // The byte count must be above 0, which the callers ensure by refusing empty positions first.
  // The managed pool lets the runtime keep its own copy, so the buffer outlives a device reset.
  IDirect3DVertexBuffer9* buffer = nullptr;
  if (FAILED(device->CreateVertexBuffer(static_cast<UINT>(bytes.size()), D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED,
                                        &buffer, nullptr)) ||
      buffer == nullptr)
    return nullptr;
  void* data = nullptr;
  // Offset 0 with size 0 locks the whole buffer, which was created at exactly the size copied
  // below.
  if (SUCCEEDED(buffer->Lock(0, 0, &data, kLockNoSysLock)) && data != nullptr)
  {
    std::memcpy(data, bytes.data(), bytes.size());
    buffer->Unlock();
  }
  return buffer;
}

void LogRefused(char const* what)
{
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << what;
}

// A vertex or set beyond the end reads as (0, 0), so a short coordinate array still gives a full
// vertex. The vertex is tested before it is used as an index, and the order of the tests must stay
// so. Only the upper ends are tested: both numbers must be 0 or more.
CVector2<float> CoordinateOf(CArray<CArray<CVector2<float>>> const* coordinates, int vertex, int set)
{
  if (coordinates == nullptr || vertex >= coordinates->GetSize() || set >= (*coordinates)[vertex].GetSize())
    return CVector2<float>(0.0f, 0.0f);
  return (*coordinates)[vertex][set];
}
}  // namespace

// The two names, the colour and the coordinates choose one of three vertex layouts. An empty first
// name gives coloured vertices, with coordinates only if a second name, a colour other than 0 and
// a coordinate array are all there. A first name gives textured vertices and the colour is not
// written. The result is null when the count is refused or the buffer cannot be made.
CTriangleListPrimitive* CGraphics::AddTriangleList(CArray<CVector3<float>>& positions,
                                                   CArray<CVector3<float>>& normals, CMatrix4<float> matrix,
                                                   int colour, CString first, CString second,
                                                   CArray<CArray<CVector2<float>>>* coordinates)
{
  int count = positions.GetSize();
  // The count is handed on as an unsigned short. 65,535 still fits, while 65,536 would become 0.
  if (count == 0 || count > 0xFFFF)
  {
    LogRefused("A triangle list needs 1 to 65,535 positions.");
    return nullptr;
  }
  bool hasCoordinates = coordinates != nullptr && coordinates->GetSize() > 0;
  CVertexWriter writer;
  CVector3<float> const up(0.0f, 1.0f, 0.0f);
  // Positions past the end of the normals get the upward normal, so the normals may be fewer than
  // the positions, or none.
  auto normalOf = [&](int i) { return i < normals.GetSize() ? normals[i] : up; };
  unsigned int fvf;
  unsigned short stride;
  if (first.IsEmpty() && !second.IsEmpty() && colour != 0 && hasCoordinates)
  {
    fvf = SPrimitiveLayout::COLOURED_TEXTURED;
    // 12 bytes of position, 12 of normal, 4 of colour and 8 of coordinates make 36.
    stride = 36;
    for (int i = 0; i < count; ++i)
    {
      writer.Vector(positions[i]);
      writer.Vector(up);
      writer.Colour(static_cast<uint32_t>(colour));
      writer.Uv(CoordinateOf(coordinates, i, 0));
    }
    // The texture drawn is the second name.
    std::swap(first, second);
  }
  else if (first.IsEmpty())
  {
    fvf = SPrimitiveLayout::COLOURED;
    // The same vertex without the coordinates: 12 + 12 + 4 = 28.
    stride = 28;
    for (int i = 0; i < count; ++i)
    {
      writer.Vector(positions[i]);
      writer.Vector(up);
      writer.Colour(static_cast<uint32_t>(colour));
    }
  }
  else
  {
    bool twoSets = !second.IsEmpty();
    fvf = SPrimitiveLayout::TEXTURED;
    // Position, normal and one coordinate set take 12 + 12 + 8 = 32 bytes; a second set adds 8.
    // The loop below must write the second set under the same condition.
    stride = twoSets ? 40 : 32;
    for (int i = 0; i < count; ++i)
    {
      writer.Vector(positions[i]);
      writer.Vector(normalOf(i));
      writer.Uv(CoordinateOf(coordinates, i, 0));
      if (twoSets)
        writer.Uv(CoordinateOf(coordinates, i, 1));
    }
  }
  IDirect3DVertexBuffer9* buffer = FillBuffer(m_pDevice, writer.Bytes(), fvf);
  if (buffer == nullptr)
    return nullptr;
  return new CTriangleListPrimitive(m_pDevice, m_TextureHandler, buffer, stride, static_cast<unsigned short>(count),
                                    static_cast<int>(fvf), matrix, first, second);
}

// The arrays that hold anything choose the layout. Unlike a triangle list, a strip with too few
// coordinates or colours is refused and not filled up with defaults.
CTriangleStripPrimitive* CGraphics::AddTriangleStrip(CArray<CVector3<float>>& positions,
                                                     CArray<CVector2<float>>& coordinates, CMatrix4<float> matrix,
                                                     CArray<int> colours)
{
  int count = positions.GetSize();
  if (count < 4 || count > 0xFFFF)
  {
    LogRefused("A triangle strip needs 4 to 65,535 positions.");
    return nullptr;
  }
  bool textured = coordinates.GetSize() > 0, coloured = colours.GetSize() > 0;
  // Coordinates may be absent only when colours are given. With 4 positions, 4 colours and no
  // coordinates pass as a coloured strip, no colours and no coordinates are refused, and 3
  // coordinates are refused either way.
  if ((textured || !coloured) && coordinates.GetSize() < count)
  {
    LogRefused("A triangle strip has fewer texture coordinates than positions.");
    return nullptr;
  }
  if (coloured && colours.GetSize() < count)
  {
    LogRefused("A triangle strip has fewer colours than positions.");
    return nullptr;
  }
  CVertexWriter writer;
  CVector3<float> const normal(1.0f, 1.0f, 1.0f);
  unsigned int fvf;
  unsigned short stride;
  if (textured && coloured)
  {
    fvf = SPrimitiveLayout::COLOURED_TEXTURED;
    stride = 36;
  }
  else if (coloured)
  {
    fvf = SPrimitiveLayout::COLOURED;
    stride = 28;
  }
  else
  {
    fvf = SPrimitiveLayout::PLAIN_STRIP;
    stride = 32;
  }
  // The order position, normal, colour, coordinates is the one Direct3D prescribes for a fixed
  // vertex format, so the fields can't be swapped here.
  for (int i = 0; i < count; ++i)
  {
    writer.Vector(positions[i]);
    writer.Vector(normal);
    if (coloured)
      writer.Colour(static_cast<uint32_t>(colours[i]));
    if (fvf != SPrimitiveLayout::COLOURED)
      writer.Uv(coordinates[i]);
  }
  IDirect3DVertexBuffer9* buffer = FillBuffer(m_pDevice, writer.Bytes(), fvf);
  if (buffer == nullptr)
    return nullptr;
  return new CTriangleStripPrimitive(m_pDevice, buffer, stride, static_cast<unsigned short>(count),
                                     static_cast<int>(fvf), matrix);
}

// The object is entered in m_2dObjects as well as in the tree. Without a parent it hangs directly
// under m_Origo, the root that Render2dObjectsToScreen walks.
C2dLineObject* CGraphics::Create2dLineObject(C2dObject* parent)
{
  auto* line = new C2dLineObject(Screen2dSize(), this);
  m_2dObjects.Add(line);
  line->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_Origo);
  return line;
}

C2dPieChart* CGraphics::Create2dPieChart(C2dObject* parent)
{
  auto* chart = new C2dPieChart(Screen2dSize(), this);
  m_2dObjects.Add(chart);
  chart->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_Origo);
  return chart;
}

// Each side is cut to 16 bits, so it must lie between 0 and 65,535.
CVector2<unsigned short> CGraphics::Screen2dSize() const
{
  return CVector2<unsigned short>(static_cast<unsigned short>(m_Resolution.x),
                                  static_cast<unsigned short>(m_Resolution.y));
}
