// The FVF handler table: per vertex layout an immediate routine, an arrays set-up routine or
// both. Layouts are described once (offsets, what is sent and in which order) and the
// routines are generated from that description.
#include <epoxy/gl.h>

#include <array>
#include <cstring>

#include "platform/d3d9/device.h"
#include "platform/d3d9/primitives.h"

namespace Halvik {

using namespace Windows;

namespace {

// One attribute of a layout: where it sits and how the immediate routine sends it.
enum class Attribute : uint8_t { End, Uv0, Uv1, Uv2, Normal, DiffuseFloats, DiffuseBytes, Specular, Position };

// Describes one vertex format completely enough to generate its routines. The position is taken to
// start at byte 0, so it has no offset field.
struct Layout {
  uint32_t stride;
  bool rhw;    // pre-transformed: drawn in top-left pixel coordinates, lighting off
  bool white;  // glColor3f(1, 1, 1) before the vertices
  int normal, diffuse, specular, uv0, uv1, uv2;  // byte offsets, -1 when absent
  // Entries left out are zero, which is Attribute::End, so the send loop stops there. An empty
  // order means that the layout has no immediate routine.
  Attribute order[8];                            // immediate send order, ending with the position
  // Arrays set-up: which attributes are pointed at (bit per Attribute), -1 mask means none.
  uint32_t arrays;
  bool texgenUv1;       // the unit-1 array only while texture generation is off
  uint32_t fixedStride;  // a stride the arrays routine always uses (0: as given)
};

// Position is the ninth enumerator, number 8, so its bit is 256; Uv0 is number 1 with bit 2.
constexpr uint32_t Bit(Attribute a) { return 1u << unsigned(a); }
// A zero mask makes Entry leave the arrays routine out.
constexpr uint32_t kNoArrays = 0;

// The layout is a template argument, so each one gets a function of its own that fits the plain
// function pointers of the handler table.
template <const Layout& L>
void SendImmediate(uint32_t mode, uint32_t count, const void* indices, bool indices32, const uint8_t* vertices,
                   uint32_t stride, IDirect3DDeviceImp* device) {
  if (!stride) stride = L.stride;
  // Vertices already in pixel coordinates need their own matrices and no lighting. Both changes
  // are undone after glEnd, in reverse order.
  if (L.rhw) {
    device->Transforms().Push();
    device->Transforms().SetPixelCoordsTL();
    device->Lighting().StartTemporaryNoLighting();
  }
  if (L.white) glColor3f(1, 1, 1);
  glBegin(mode);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t index = indices32 ? static_cast<const uint32_t*>(indices)[i]
                                     : static_cast<const uint16_t*>(indices)[i];
    const uint8_t* v = vertices + size_t(index) * stride;
    // Two floats for texture coordinates, three for normals and positions.
    auto floats = [&](int offset, size_t count) {
      // The bytes are copied because nothing promises that a float lies aligned in the vertex.
      // With two floats asked for, the third stays 0.
      std::array<float, 3> f{};
      std::memcpy(f.data(), v + offset, count * sizeof(float));
      return f;
    };
    // The position has to come last: glVertex3f emits the vertex with whatever coordinates, normal
    // and colour are current at that moment.
    for (const Attribute a : L.order) {
      if (a == Attribute::End) break;
      switch (a) {
        case Attribute::Uv0: { auto t = floats(L.uv0, 2); glTexCoord2f(t[0], t[1]); break; }
        case Attribute::Uv1: { auto t = floats(L.uv1, 2); glMultiTexCoord2f(GL_TEXTURE1, t[0], t[1]); break; }
        case Attribute::Uv2: { auto t = floats(L.uv2, 2); glMultiTexCoord2f(GL_TEXTURE2, t[0], t[1]); break; }
        case Attribute::Normal: { auto n = floats(L.normal, 3); glNormal3f(n[0], n[1], n[2]); break; }
        case Attribute::DiffuseFloats:
        case Attribute::DiffuseBytes: {
          uint32_t c;
          std::memcpy(&c, v + L.diffuse, 4);
          // The colour is a 32-bit number with alpha on top, and narrowing to 8 bits cuts off the
          // rest. 0x80FF4000 gives red 255, green 64, blue 0 and alpha 128.
          const uint8_t r = c >> 16, g = c >> 8, b = c, al = c >> 24;
          if (a == Attribute::DiffuseFloats)
            glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, al / 255.0f);
          else
            glColor4ub(r, g, b, al);
          break;
        }
        case Attribute::Specular: {
          // The top byte of the specular colour is not sent, as the secondary colour takes three
          // components.
          uint32_t c;
          std::memcpy(&c, v + L.specular, 4);
          glSecondaryColor3ub(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
          break;
        }
        case Attribute::Position: {
          auto p = floats(0, 3);
          // A pre-transformed vertex keeps x and y, its depth is replaced by 0 and its fourth
          // float is not read.
          glVertex3f(p[0], p[1], L.rhw ? 0.0f : p[2]);
          break;
        }
        case Attribute::End: break;
      }
    }
  }
  glEnd();
  if (L.rhw) {
    device->Lighting().CleanTemporaryNoLighting();
    device->Transforms().Pop();
  }
}

// OpenGL stores just the pointers here, so the vertices must stay in place until the draw call.
// The device then runs the handler's cleanup, if there is one, and switches the arrays off.
template <const Layout& L>
void PointArrays(const uint8_t* vertices, uint32_t stride, IDirect3DDeviceImp* device) {
  if (!stride) stride = L.stride;
  // A fixed stride overrides even one the caller gave.
  if (L.fixedStride) stride = L.fixedStride;
  if (L.rhw) {
    device->Transforms().Push();
    device->Transforms().SetPixelCoordsTL();
    device->Lighting().StartTemporaryNoLighting();
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  // Pre-transformed positions pass two components, so depth and the fourth float are skipped
  // through the stride.
  glVertexPointer(L.rhw ? 2 : 3, GL_FLOAT, stride, vertices);
  if (L.arrays & Bit(Attribute::Normal)) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, vertices + L.normal);
  }
  if (L.arrays & Bit(Attribute::DiffuseBytes)) {
    // D3DCOLOR bytes are blue, green, red, alpha in memory.
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, vertices + L.diffuse);
  }
  if (L.arrays & Bit(Attribute::Uv0)) {
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, vertices + L.uv0);
  }
  if (L.arrays & Bit(Attribute::Uv1)) {
    glClientActiveTexture(GL_TEXTURE1);
    // For layouts with this flag, coordinates that OpenGL generates itself take the place of the
    // array. The unit-1 array then stays off.
    if (!L.texgenUv1 || !glIsEnabled(GL_TEXTURE_GEN_S)) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, stride, vertices + L.uv1);
    }
    glClientActiveTexture(GL_TEXTURE0);
  }
}

// Undoes what PointArrays set up for a pre-transformed layout. It is a separate function because
// the draw call comes between the two.
void CleanupTransformsAndLighting(IDirect3DDeviceImp* device) {
  device->Lighting().CleanTemporaryNoLighting();
  device->Transforms().Pop();
}

using A = Attribute;
constexpr uint32_t kPosUv0 = Bit(A::Position) | Bit(A::Uv0);

// Offsets: normal, diffuse, specular, uv0, uv1, uv2.
constexpr Layout L112{32, false, true, 12, -1, -1, 24, -1, -1, {A::Uv0, A::Normal, A::Position}, kPosUv0 | Bit(A::Normal), false, 0};
// The number in a layout's name is its FVF code. Here the position takes bytes 0 to 11, the colour
// 12 to 15 and the texture coordinates 16 to 23, which makes the stride 24.
constexpr Layout L142{24, false, false, -1, 12, -1, 16, -1, -1, {A::Uv0, A::DiffuseFloats, A::Position}, kNoArrays, false, 0};
constexpr Layout L102{20, false, false, -1, -1, -1, 12, -1, -1, {A::Uv0, A::Position}, kPosUv0, false, 20};
constexpr Layout L212{40, false, true, 12, -1, -1, 24, 32, -1, {A::Uv0, A::Uv1, A::Normal, A::Position}, kPosUv0 | Bit(A::Normal) | Bit(A::Uv1), true, 0};
// A pre-transformed position has four floats, so what follows starts at byte 16 instead of 12.
constexpr Layout L44{20, true, false, -1, 16, -1, -1, -1, -1, {A::DiffuseFloats, A::Position}, kNoArrays, false, 0};
constexpr Layout L152{36, false, false, 12, 24, -1, 28, -1, -1, {A::Uv0, A::Normal, A::DiffuseFloats, A::Position}, kNoArrays, false, 0};
constexpr Layout L52{28, false, false, 12, 24, -1, -1, -1, -1, {A::Normal, A::DiffuseFloats, A::Position}, kNoArrays, false, 0};
constexpr Layout L2{12, false, false, -1, -1, -1, -1, -1, -1, {A::Position}, Bit(A::Position), false, 0};
constexpr Layout L12{24, false, false, 12, -1, -1, -1, -1, -1, {A::Normal, A::Position}, kNoArrays, false, 0};
constexpr Layout L1C2{28, false, false, -1, 12, 16, 20, -1, -1, {A::Uv0, A::DiffuseBytes, A::Specular, A::Position}, kPosUv0 | Bit(A::DiffuseBytes), false, 0};
// The empty send order leaves this layout with an arrays routine alone. Its diffuse colour and
// third coordinate set have offsets but no bit in the mask, so they are not pointed at.
constexpr Layout L352{52, false, false, 12, 24, -1, 28, 36, 44, {}, kPosUv0 | Bit(A::Normal) | Bit(A::Uv1), false, 0};
constexpr Layout L144{28, true, false, -1, 16, -1, 20, -1, -1, {A::Uv0, A::DiffuseFloats, A::Position}, kNoArrays, false, 0};
constexpr Layout L244{36, true, false, -1, 16, -1, 20, 28, -1, {A::Uv0, A::Uv1, A::DiffuseFloats, A::Position}, kNoArrays, false, 0};
constexpr Layout L104{24, true, true, -1, -1, -1, 16, -1, -1, {A::Uv0, A::Position}, kPosUv0, false, 0};
constexpr Layout L204{32, true, true, -1, -1, -1, 16, 24, -1, {A::Uv0, A::Uv1, A::Position}, kPosUv0 | Bit(A::Uv1), true, 0};
constexpr Layout L42{16, false, false, -1, 12, -1, -1, -1, -1, {A::DiffuseFloats, A::Position}, kNoArrays, false, 0};
constexpr Layout L252{44, false, false, 12, 24, -1, 28, 36, -1, {A::Uv0, A::Uv1, A::Normal, A::DiffuseFloats, A::Position}, kNoArrays, false, 0};
constexpr Layout L202{28, false, false, -1, -1, -1, 12, 20, -1, {A::Uv0, A::Uv1, A::Position}, kPosUv0 | Bit(A::Uv1), true, 0};
constexpr Layout L1C4{32, true, false, -1, 16, 20, 24, -1, -1, {A::Uv0, A::DiffuseBytes, A::Specular, A::Position}, kNoArrays, false, 0};

// A layout with blend weights after its position: everything else moves along. The device
// blends the positions and normals before it draws (vertexblend.h).
constexpr Layout Blended(const Layout& base, uint32_t weights) {
  Layout l = base;
  // Each weight is one float. The 0x112 layout with two weights moves by 8 bytes: the normal goes
  // from 12 to 20, the coordinates from 24 to 32 and the stride from 32 to 40.
  const int shift = int(4 * weights);
  l.stride += uint32_t(shift);
  // Zero means that the caller's stride counts, so it must stay zero. The 20 of the 0x102 layout
  // becomes 24 with one weight.
  if (l.fixedStride) l.fixedStride += uint32_t(shift);
  // An absent attribute must stay at -1, since shifting it would turn it into a plausible offset.
  for (int* offset : {&l.normal, &l.diffuse, &l.specular, &l.uv0, &l.uv1, &l.uv2})
    if (*offset >= 0) *offset += shift;
  return l;
}
// Direct3D codes a position with one, two or three weights as 6, 8 and 0xA in place of 2, and the
// names below follow that.
constexpr Layout L6 = Blended(L2, 1), L8 = Blended(L2, 2), LA = Blended(L2, 3);
constexpr Layout L16 = Blended(L12, 1), L18 = Blended(L12, 2), L1A = Blended(L12, 3);
constexpr Layout L106 = Blended(L102, 1), L108 = Blended(L102, 2), L10A = Blended(L102, 3);
constexpr Layout L116 = Blended(L112, 1), L118 = Blended(L112, 2), L11A = Blended(L112, 3);

template <const Layout& L>
constexpr dxVertexHandler Entry(DWORD fvf) {
  // The description decides which routines exist. Cleanup is needed for pre-transformed arrays
  // alone, because the immediate routine undoes its own changes before it returns.
  return {fvf, L.order[0] == A::End ? nullptr : &SendImmediate<L>, L.arrays ? &PointArrays<L> : nullptr,
          L.arrays && L.rhw ? &CleanupTransformsAndLighting : nullptr};
}

}  // namespace

// The entry with code 0 ends the table and must stay last, as the search stops there and would
// miss what follows it.
const dxVertexHandler dxVertexHandler::gHandlers[] = {
    Entry<L112>(0x112), Entry<L142>(0x142), Entry<L102>(0x102), Entry<L212>(0x212), Entry<L44>(0x44),
    Entry<L152>(0x152), Entry<L52>(0x52),   Entry<L2>(0x2),     Entry<L12>(0x12),   Entry<L1C2>(0x1C2),
    Entry<L352>(0x352), Entry<L144>(0x144), Entry<L244>(0x244), Entry<L104>(0x104), Entry<L204>(0x204),
    Entry<L42>(0x42),   Entry<L252>(0x252), Entry<L202>(0x202), Entry<L1C4>(0x1C4), Entry<L6>(0x6),
    Entry<L8>(0x8),     Entry<LA>(0xA),     Entry<L16>(0x16),   Entry<L18>(0x18),   Entry<L1A>(0x1A),
    Entry<L106>(0x106), Entry<L108>(0x108), Entry<L10A>(0x10A), Entry<L116>(0x116), Entry<L118>(0x118),
    Entry<L11A>(0x11A), {0, nullptr, nullptr, nullptr},
};

// The code must match exactly; no nearest layout is chosen. Code 0 finds nothing because the loop
// ends at that entry.
const dxVertexHandler* dxVertexHandler::getEntryForFVF(DWORD code) {
  for (const dxVertexHandler* h = gHandlers; h->fvf; ++h)
    if (h->fvf == code) return h;
  // Null is an ordinary answer here: the device logs it and fails the draw.
  return nullptr;
}

}  // namespace Halvik
