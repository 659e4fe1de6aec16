/*
 * Feeds vertices described by an element list to OpenGL, either one by one between glBegin and
 * glEnd or through array pointers. Both routines are reached through gDefault9Handler and take the
 * list from the device's current declaration, so that must be set before a draw. The constructor
 * prepares the list they walk: it cuts it, ends it with its own marker and moves the position
 * last. An element whose type or usage a routine does not take is logged and passed over, and the
 * rest of the vertex still goes out.
 */
#include "platform/d3d9/vertexdeclaration.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d9/device.h"
#include "platform/win32/debug.h"

namespace Halvik {

using namespace Windows;

namespace {

// Both fields must match; stream 0xFF with another type does not end the list.
bool IsEnd(const D3DVERTEXELEMENT9& e) { return e.Stream == 0xFF && e.Type == D3DDECLTYPE_UNUSED; }
bool IsPosition(uint8_t usage) { return usage == D3DDECLUSAGE_POSITION || usage == D3DDECLUSAGE_POSITIONT; }

void DrawHandler9(uint32_t mode, uint32_t count, const void* indices, bool indices32, const uint8_t* vertices,
                  uint32_t stride, IDirect3DDeviceImp* device) {
  IDirect3DVertexDeclarationImp* declaration = device->Declaration();
  if (!declaration) return;
  const bool rhw = declaration->PreTransformed();
  // Pre-transformed vertices are already in pixels, so the transforms are swapped and lighting is
  // turned off for this draw. It happens before glBegin because OpenGL refuses most state changes
  // until glEnd; the undoing below runs in reverse order.
  if (rhw) {
    device->Transforms().Push();
    device->Transforms().SetPixelCoordsTL();
    device->Lighting().StartTemporaryNoLighting();
  }
  glBegin(mode);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t index = indices32 ? static_cast<const uint32_t*>(indices)[i]
                                     : static_cast<const uint16_t*>(indices)[i];
    const uint8_t* vertex = vertices + size_t(stride) * index;
    for (const D3DVERTEXELEMENT9& e : declaration->Elements()) {
      if (IsEnd(e)) break;
      const void* at = vertex + e.Offset;
      float f[4] = {};
      // The copy is capped at the 16 bytes of f, and a shorter element leaves the rest zero: two
      // floats fill f[0] and f[1] only. Copying also spares the vertex data any alignment demand.
      std::memcpy(f, at, std::min<size_t>(sizeof f, dxPrimitives::BytesPerVertexElement(e.Type)));
      switch (e.Usage) {
        case D3DDECLUSAGE_NORMAL:
          if (e.Type == D3DDECLTYPE_FLOAT3) {
            glNormal3fv(f);
          } else if (e.Type == D3DDECLTYPE_SHORT4N) {
            // The shorts are read from the vertex again, since f holds their bits as floats. The
            // fourth short is dropped, and OpenGL scales the other three to the range -1 to 1.
            GLshort s[3];
            std::memcpy(s, at, sizeof s);
            glNormal3sv(s);
          } else {
            QLDX_Log(5, "Normal data type %u not supported by IDirect3DVertexDeclarationImp::DrawIndexedPrimitiveHandler9(). Add it.", e.Type);
          }
          break;
        case D3DDECLUSAGE_TEXCOORD:
          if (e.Type != D3DDECLTYPE_FLOAT2)
            QLDX_Log(5, "Texcoord data type %u not supported by IDirect3DVertexDeclarationImp::DrawIndexedPrimitiveHandler9(). Add it.", e.Type);
          else if (e.UsageIndex == 0)
            glTexCoord2fv(f);
          else
            glMultiTexCoord2fv(GL_TEXTURE0 + e.UsageIndex, f);
          break;
        case D3DDECLUSAGE_POSITION:
        case D3DDECLUSAGE_POSITIONT:
          if (e.Type == D3DDECLTYPE_FLOAT3)
            glVertex3fv(f);
          else if (e.Type == D3DDECLTYPE_FLOAT4)
            glVertex4fv(f);
          else
            QLDX_Log(5, "Position data type %u not supported by IDirect3DVertexDeclarationImp::DrawIndexedPrimitiveHandler9(). Add it.", e.Type);
          break;
        // Colours, tangents and blend elements end here in the immediate routine, so such a vertex
        // takes OpenGL's current colour.
        default:
          QLDX_Log(5, "Data usage %u not supported by IDirect3DVertexDeclarationImp::DrawIndexedPrimitiveHandler9(). Add it.", e.Usage);
          break;
      }
    }
  }
  glEnd();
  if (rhw) {
    device->Lighting().CleanTemporaryNoLighting();
    device->Transforms().Pop();
  }
}

// Takes plain floats, not normalized. As with the other pointer calls, `at` is a memory address or
// an offset, depending on whether an array buffer is bound at the time of the call.
void AttributeArray(GLuint index, int size, const uint8_t* at, uint32_t stride) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, GLsizei(stride), at);
}

void PrepareListsHandler9(const uint8_t* vertices, uint32_t stride, IDirect3DDeviceImp* device) {
  IDirect3DVertexDeclarationImp* declaration = device->Declaration();
  if (!declaration) return;
  // Indexed by usage number. The null entries are usages that have a case of their own below, so
  // the table must keep step with both the enum and the switch.
  static const char* const unhandled[] = {nullptr, nullptr, nullptr, nullptr, "D3DDECLUSAGE_PSIZE", nullptr,
                                          nullptr, "D3DDECLUSAGE_BINORMAL", "D3DDECLUSAGE_TESSFACTOR", nullptr,
                                          nullptr, "D3DDECLUSAGE_FOG", "D3DDECLUSAGE_DEPTH", "D3DDECLUSAGE_SAMPLE"};
  for (const D3DVERTEXELEMENT9& e : declaration->Elements()) {
    if (IsEnd(e)) break;
    const uint8_t* at = vertices + e.Offset;
    const GLsizei s = GLsizei(stride);
    auto refuse = [&](const char* what) {
      QLDX_Log(5, "%s data type %u not supported by IDirect3DVertexDeclarationImp::PrepareListsHandler9(). Add it.", what, e.Type);
    };
    switch (e.Usage) {
      case D3DDECLUSAGE_POSITION:
      case D3DDECLUSAGE_POSITIONT:
        if (e.Type == D3DDECLTYPE_FLOAT3 || e.Type == D3DDECLTYPE_FLOAT4) {
          glEnableClientState(GL_VERTEX_ARRAY);
          glVertexPointer(e.Type == D3DDECLTYPE_FLOAT3 ? 3 : 4, GL_FLOAT, s, at);
        } else {
          refuse("Position");
        }
        break;
      case D3DDECLUSAGE_BLENDWEIGHT:
      case D3DDECLUSAGE_BLENDINDICES:
        // Weights use generic attribute 6, indices 7 and tangents 14; a vertex program reading
        // them must have its inputs at the same numbers.
        if (e.Type == D3DDECLTYPE_FLOAT4)
          AttributeArray(e.Usage == D3DDECLUSAGE_BLENDWEIGHT ? 6 : 7, 4, at, stride);
        else
          refuse(e.Usage == D3DDECLUSAGE_BLENDWEIGHT ? "Blendweight" : "Blendindices");
        break;
      case D3DDECLUSAGE_NORMAL:
        if (e.Type == D3DDECLTYPE_FLOAT3 || e.Type == D3DDECLTYPE_SHORT4N) {
          glEnableClientState(GL_NORMAL_ARRAY);
          glNormalPointer(e.Type == D3DDECLTYPE_FLOAT3 ? GL_FLOAT : GL_SHORT, s, at);
        } else {
          refuse("Normal");
        }
        break;
      case D3DDECLUSAGE_TEXCOORD:
        if (e.Type == D3DDECLTYPE_FLOAT3 || e.Type == D3DDECLTYPE_FLOAT2 || e.Type == D3DDECLTYPE_SHORT2N) {
          // Texture coordinate pointers belong to the client unit selected here, so this must come
          // before the two calls below. The last unit chosen stays selected on return.
          glClientActiveTexture(GL_TEXTURE0 + e.UsageIndex);
          glEnableClientState(GL_TEXTURE_COORD_ARRAY);
          glTexCoordPointer(e.Type == D3DDECLTYPE_FLOAT3 ? 3 : 2, e.Type == D3DDECLTYPE_SHORT2N ? GL_SHORT : GL_FLOAT, s, at);
        } else {
          refuse("Texcoord");
        }
        break;
      case D3DDECLUSAGE_TANGENT:
        if (e.Type == D3DDECLTYPE_FLOAT3 || e.Type == D3DDECLTYPE_FLOAT4)
          AttributeArray(14, e.Type == D3DDECLTYPE_FLOAT3 ? 3 : 4, at, stride);
        else
          refuse("Tangent");
        break;
      case D3DDECLUSAGE_COLOR:
        if (e.Type == D3DDECLTYPE_D3DCOLOR) {
          glEnableClientState(GL_COLOR_ARRAY);
          // A D3DCOLOR lies in memory as blue, green, red, alpha; GL_BGRA in place of a size makes
          // OpenGL read it in that order.
          glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, s, at);
        } else {
          refuse("Color");
        }
        break;
      default:
        // The range test comes first and keeps usages above 13 from reading past the table.
        if (e.Usage <= D3DDECLUSAGE_SAMPLE && unhandled[e.Usage])
          QLDX_Log(5, "Unhandled usage: %s", unhandled[e.Usage]);
        else
          QLDX_Log(5, "Unknown element type in IDirect3DVertexDeclarationImp::PrepareListsHandler9!!");
        break;
    }
  }
}

}  // namespace

// Shared by every declaration: it holds no layout, as the routines fetch the elements from the
// device when they run.
const dxVertexHandler IDirect3DVertexDeclarationImp::gDefault9Handler = {0xFFFFFFFF, &DrawHandler9,
                                                                         &PrepareListsHandler9, nullptr};

IDirect3DVertexDeclarationImp::IDirect3DVertexDeclarationImp(const D3DVERTEXELEMENT9* elements,
                                                             IDirect3DDeviceImp* device)
    : mDevice(device) {
  // Counts the elements before the marker, reading no further than index 99: three elements and a
  // marker give 3.
  size_t end = 0;
  while (end < 100 && !IsEnd(elements[end])) ++end;
  if (end == 100) end = 99;  // no end marker among the first 100: the list is cut there
  mElements.assign(elements, elements + end);
  // Added whether or not the source had a marker within reach, so the routines find an end in any
  // list.
  mElements.push_back({0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0});
  // The search leaves the marker out, because its usage field is 0, the same number as
  // D3DDECLUSAGE_POSITION, and it would be taken for a position.
  const auto position = std::find_if(mElements.begin(), mElements.end() - 1,
                                     [](const D3DVERTEXELEMENT9& e) { return IsPosition(e.Usage); });
  if (position != mElements.end() - 1) {
    // Read before the rotation, after which the iterator points at a different element.
    mPreTransformed = position->Usage == D3DDECLUSAGE_POSITIONT;
    // The others keep their order: position, normal, texcoord becomes normal, texcoord, position,
    // with the marker still last.
    std::rotate(position, position + 1, mElements.end() - 1);
  }
}

}  // namespace Halvik
