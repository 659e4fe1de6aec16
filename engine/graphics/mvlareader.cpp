// CMvlaFrame and CMvlaReader: the text form's keys, its writer, and the binary cache both ways.
#include "engine/graphics/mvlareader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "platform/win32/path.h"

namespace
{
// Loads an animated model from its text form or from a binary cache, and packs a loaded model into
// the cache's bytes. Text keys arrive through the ReadMember methods, a frame block making a
// CMvlaFrame that the reader then owns; ReadBinFile builds the same frames from bytes through a
// cursor that remembers its first failure. WriteBin and ReadBinFile must keep the same field order
// and widths, because the cache has no field tags. Triangles and indices are stored once, from the
// first frame, while matrices and vertices are stored per frame. CheckDrawable tests the loaded
// frames against each other.
constexpr char kMagic[4] = {'M', 'V', 'L', 'A'};
constexpr uint16_t kHeaderWords[3] = {66, 1, 4};
constexpr unsigned kMax16 = 0xFFFF;

// Bounds-checked little-endian reads over the cache's bytes: every read fails once one has
// asked for more than is left.
class CByteCursor
{
public:
  CByteCursor(unsigned char const* data, size_t size) : m_pData(data), m_nLeft(size) {}
  // Copies all n bytes or none. After a failure the output keeps what the caller put there, which
  // is why Word and Float start from zeroed buffers and answer 0.
  bool Take(void* out, size_t n)
  {
    if (!m_bOk || n > m_nLeft)
      return m_bOk = false;
    // An empty file gives a null data pointer, which memcpy must not be given even for zero bytes.
    if (n > 0)
      std::memcpy(out, m_pData, n);
    m_pData += n;
    m_nLeft -= n;
    return true;
  }
  uint16_t Word()
  {
    unsigned char b[2] = {};
    Take(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
  }
  // Puts the bits together byte by byte and copies them over, as a pointer cast would break the
  // aliasing rules. Bytes 00 00 80 3F give 0x3F800000, which is 1.0.
  float Float()
  {
    unsigned char b[4] = {};
    Take(b, 4);
    uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  }
  // n little-endian 32-bit floats (or 16-bit words) in one copy; the host is little-endian.
  template <class T>
  bool Bulk(CArray<T>& out, size_t n)
  {
    // Checked before SetSize, so a count larger than the remaining bytes never leads to an
    // allocation.
    if (!m_bOk || n * sizeof(T) > m_nLeft)
      return m_bOk = false;
    out.SetSize(static_cast<int>(n));
    return Take(out.GetVector().data(), n * sizeof(T));
  }
  bool Ok() const { return m_bOk; }
  // Every read from now on fails: the bytes are not what they claim to be.
  void Fail() { m_bOk = false; }

private:
  unsigned char const* m_pData;
  size_t m_nLeft;
  bool m_bOk = true;
};

// Low byte first, the order CByteCursor::Word expects: 300 is 0x012C and goes out as 2C 01. Higher
// bits are dropped, so callers check the range beforehand.
void PutWord(std::string& out, unsigned value)
{
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void PutFloats(std::string& out, float const* values, size_t n)
{
  out.append(reinterpret_cast<char const*>(values), n * sizeof(float));
}

// The length leaves out the closing zero, but the zero is written too: "abc" takes six bytes, 3 0
// a b c 0. ReadBinFile therefore takes length + 1 bytes.
void PutName(std::string& out, CString const& name)
{
  PutWord(out, static_cast<unsigned>(name.GetSize()));
  out.append(name.GetStdString());
  out.push_back('\0');
}

// Value i is the element of row i / 4, column i % 4.
CMatrix4<float> MatrixFromRows(CArray<float> const& values)
{
  CMatrix4<float> matrix;
  for (int i = 0; i < 16; ++i)
    matrix.m[i / 4][i % 4] = values[i];
  return matrix;
}
} // namespace

CMvlaFrame::CMvlaFrame(CArray<float> const& vertices, int triangles, CArray<unsigned short> const& indices,
                       std::map<CString, CMatrix4<float>> const& locators)
    : m_Indices(indices), m_nNoOfTriangles(triangles), m_Vertices(vertices), m_Locators(locators)
{
}

void CMvlaFrame::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_noOfTriangles:
    reader.Read(m_nNoOfTriangles);
    break;
  case KW_noOfVertices:
    reader.Read(m_nNoOfVerticesWritten);
    break;
  case KW_stance:
    reader.Read(m_nStance);
    break;
  case KW_indices:
    reader.Read(m_Indices);
    break;
  case KW_vertices:
    reader.Read(m_Vertices);
    break;
  // The name is kept until the next one, and the matrix key files its values under it, so a name
  // has to come before its matrix. A repeated name replaces the earlier matrix.
  case KW_locatorname:
    reader.Read(m_CurrentLocatorName);
    break;
  case KW_locatormatrix:
  {
    CArray<float> values;
    reader.Read(values);
    if (values.GetSize() == 16)
      m_Locators[m_CurrentLocatorName] = MatrixFromRows(values);
    else
      reader.ReportMalformed();
    break;
  }
  case KW_mvla:
    // The nested block's keys belong to this frame; its "}" ends it, not the frame.
    if (reader.GetValue().Match(TOKEN_OPEN_BRACE))
      reader.ReadMembers(*this);
    else
      reader.ReportMalformed();
    break;
  default:
    CPersistent::ReadMember(reader, token);
  }
}

void CMvlaFrame::WriteMembers(CWriter& writer)
{
  writer.Write(KW_noOfTriangles, m_nNoOfTriangles);
  writer.Write(KW_noOfVertices, m_nNoOfVerticesWritten);
  writer.Write(KW_stance, m_nStance);
  writer.WriteUniformWithSpace(KW_indices, m_Indices);
  writer.WriteUniformWithSpace(KW_vertices, m_Vertices);
}

void CMvlaReader::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_textureFile:
    reader.Read(m_TextureName);
    break;
  case KW_speed:
    reader.Read(m_fSpeed);
    break;
  case KW_version:
    reader.Read(m_fVersion);
    break;
  case KW_versionName:
    reader.Read(m_VersionName);
    break;
  // Only stored and written back; the frames in use are those in m_Frames, whatever this number
  // says.
  case KW_frames:
    reader.Read(m_nFramesWritten);
    break;
  case KW_stance:
    reader.Read(m_Stance);
    break;
  case KW_EffectStartFrame:
    reader.Read(m_nEffectStartFrame);
    break;
  case KW_frame:
  {
    if (!reader.GetValue().Match(TOKEN_OPEN_BRACE))
    {
      reader.ReportMalformed();
      break;
    }
    // Made only after the brace has matched, so a malformed entry leaves no empty frame in the
    // list. Clear deletes it.
    auto* frame = new CMvlaFrame();
    frame->Read(reader);
    m_Frames.Add(frame);
    break;
  }
  default:
    CPersistent::ReadMember(reader, token);
  }
}

void CMvlaReader::WriteMembers(CWriter& writer)
{
  writer.Write(KW_version, m_fVersion);
  writer.Write(KW_versionName, m_VersionName);
  writer.Write(KW_frames, m_nFramesWritten);
  writer.Write(KW_textureFile, m_TextureName);
  for (int i = 0; i < m_Frames.GetSize(); ++i)
    writer.Write(KW_frame, *m_Frames[i]);
}

void CMvlaReader::Clear()
{
  for (int i = 0; i < m_Frames.GetSize(); ++i)
    delete m_Frames[i];
  m_Frames.RemoveAll();
  // The text key for this may be absent, and the previous model's value would then stay in force.
  m_nEffectStartFrame = 0;
}

bool CMvlaReader::ReadTextFile(CString const& path)
{
  if (!CSystem::AccessInstance()->FileExists(path))
    return false;
  CReader reader(new CTextLexer(new CBufferedInputDiscFile(path, false)), "UNNAMED_SESSION");
  // The first statement must end at an open brace; Read then takes the members of that block.
  reader.ReadSimpleStatement();
  if (!reader.IsStatementComplete() || !reader.GetValue().Match(TOKEN_OPEN_BRACE))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No model block in \"" << path << "\".";
    return false;
  }
  Read(reader);
  return true;
}

// Everything is read into locals and stored only after the last check, so a false answer leaves
// this object as it was. Frames are added to those already held; call Clear first to replace them.
bool CMvlaReader::ReadBinFile(CString const& path)
{
  std::FILE* file = Windows::fopen_fixed(path.GetCharPtr(), "rb");
  if (file == nullptr)
    return false;
  std::vector<unsigned char> bytes;
  unsigned char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);

  CByteCursor in(bytes.data(), bytes.size());
  char magic[4] = {};
  in.Take(magic, 4);
  // Elements of a braced list are evaluated from left to right, so the words come in file order.
  // As function arguments their order would not be fixed.
  uint16_t words[3] = {in.Word(), in.Word(), in.Word()};
  if (!in.Ok() || std::memcmp(magic, kMagic, 4) != 0 || std::memcmp(words, kHeaderWords, sizeof words) != 0)
    return false;

  unsigned frames = in.Word(), indexCount = in.Word(), triangles = in.Word();
  float speed = in.Float();
  unsigned short effectStart = in.Word();
  unsigned nameLength = in.Word();
  std::vector<char> name(nameLength + 1);
  in.Take(name.data(), name.size());
  CArray<unsigned short> indices;
  in.Bulk(indices, indexCount);
  unsigned names = in.Word();
  std::vector<CString> locatorNames;
  // Testing Ok in the loop stops it at the first short read; otherwise a bad count could run for
  // up to 65535 rounds.
  for (unsigned i = 0; i < names && in.Ok(); ++i)
  {
    std::vector<char> text(in.Word() + 1u);
    if (in.Take(text.data(), text.size()))
      locatorNames.emplace_back(text.data(), static_cast<int>(text.size() - 1));
  }
  CArray<CMvlaFrame*> read;
  for (unsigned f = 0; f < frames && in.Ok(); ++f)
  {
    unsigned matrices = in.Word();
    // Keeps locatorNames[k] below within range. Fewer matrices than names are accepted and take
    // the first names.
    if (matrices > locatorNames.size())
    {
      in.Fail();  // more matrices than names: the cache is not ours
      break;
    }
    std::map<CString, CMatrix4<float>> locators;
    for (unsigned k = 0; k < matrices && in.Ok(); ++k)
    {
      CMatrix4<float> matrix;
      // Column on the outside, as in WriteBin: the second float read is m[1][0], not m[0][1].
      for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
          matrix.m[row][column] = in.Float();
      locators[locatorNames[k]] = matrix;
    }
    CArray<float> vertices;
    in.Bulk(vertices, in.Word());
    if (in.Ok())
      read.Add(new CMvlaFrame(vertices, static_cast<int>(triangles), indices, locators));
  }
  // One test covers all the reads, since a failed cursor stays failed. The frames finished before
  // the failure belong to nobody else and are deleted here.
  if (!in.Ok())
  {
    for (int i = 0; i < read.GetSize(); ++i)
      delete read[i];
    return false;
  }
  m_fSpeed = speed;
  m_nEffectStartFrame = effectStart;
  m_TextureName = CString(name.data(), static_cast<int>(nameLength));
  // Ownership passes to m_Frames; the local array does not delete its pointers.
  for (int i = 0; i < read.GetSize(); ++i)
    m_Frames.Add(read[i]);
  return true;
}

bool CMvlaReader::WriteBin(std::string& out, CString& why) const
{
  out.clear();
  if (m_Frames.GetSize() == 0)
  {
    why = "no frames";
    return false;
  }
  CMvlaFrame const& first = *m_Frames[0];
  // Takes long long so that a negative or large count is seen before PutWord cuts it: 65535
  // passes, while 65536 would be written as 0.
  auto fits = [](long long n) { return n >= 0 && n <= static_cast<long long>(kMax16); };
  if (!fits(m_Frames.GetSize()) || !fits(first.GetIndices().GetSize()) || !fits(first.GetNoOfTriangles()) ||
      !fits(m_TextureName.GetSize()) || !fits(static_cast<long long>(first.GetLocators().size())))
  {
    why = "a count above 65535";
    return false;
  }
  for (auto const& [name, matrix] : first.GetLocators())
    if (!fits(name.GetSize()))
    {
      why = "a locator name longer than 65535 bytes";
      return false;
    }
  // All frames are checked before the first byte is appended, so a refusal leaves out empty.
  for (int f = 0; f < m_Frames.GetSize(); ++f)
  {
    CMvlaFrame const& frame = *m_Frames[f];
    if (!fits(frame.GetVertices().GetSize()))
    {
      why = "more than 65535 vertex floats in a frame";
      return false;
    }
    // Matrices pair with names by position: a frame with other names would move them.
    bool same = frame.GetLocators().size() == first.GetLocators().size();
    // The sizes are compared first, so b cannot run past its end while a still has entries. Both
    // maps are sorted by name, so equal sets of names match step by step.
    for (auto a = frame.GetLocators().begin(), b = first.GetLocators().begin(); same && a != frame.GetLocators().end();
         ++a, ++b)
      same = a->first == b->first;
    if (!same)
    {
      why = "frames with different locator names";
      return false;
    }
  }

  out.append(kMagic, 4);
  for (uint16_t word : kHeaderWords)
    PutWord(out, word);
  PutWord(out, static_cast<unsigned>(m_Frames.GetSize()));
  PutWord(out, static_cast<unsigned>(first.GetIndices().GetSize()));
  PutWord(out, static_cast<unsigned>(first.GetNoOfTriangles()));
  PutFloats(out, &m_fSpeed, 1);
  PutWord(out, m_nEffectStartFrame);
  PutName(out, m_TextureName);
  out.append(reinterpret_cast<char const*>(first.GetIndices().GetVector().data()),
             static_cast<size_t>(first.GetIndices().GetSize()) * 2);
  PutWord(out, static_cast<unsigned>(first.GetLocators().size()));
  // The map's sorted order fixes each name's position; the matrices of every frame follow in the
  // same order without names.
  for (auto const& [name, matrix] : first.GetLocators())
    PutName(out, name);
  for (int f = 0; f < m_Frames.GetSize(); ++f)
  {
    CMvlaFrame const& frame = *m_Frames[f];
    PutWord(out, static_cast<unsigned>(frame.GetLocators().size()));
    for (auto const& [name, matrix] : frame.GetLocators())
      for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
          PutFloats(out, &matrix.m[row][column], 1);
    PutWord(out, static_cast<unsigned>(frame.GetVertices().GetSize()));
    PutFloats(out, frame.GetVertices().GetVector().data(), static_cast<size_t>(frame.GetVertices().GetSize()));
  }
  return true;
}

// Gives the first problem found as text, or a default CString when every check passes.
CString CMvlaReader::CheckDrawable() const
{
  if (m_Frames.GetSize() == 0)
    return "no frames";
  CMvlaFrame const& first = *m_Frames[0];
  int const vertices = first.GetNoOfVertices();
  // The first frame's indices are checked for all frames, which holds only if every frame has the
  // same number of vertices.
  for (int f = 1; f < m_Frames.GetSize(); ++f)
    if (m_Frames[f]->GetNoOfVertices() != vertices)
      return CString("frame ") + CString(f) + " has " + CString(m_Frames[f]->GetNoOfVertices()) + " vertices, the first " +
             CString(vertices);
  // Three indices per triangle: 12 triangles need 36, so 35 are refused and spare ones are
  // allowed. The product is taken in long long so that a huge count cannot overflow.
  if (first.GetNoOfTriangles() < 0 || static_cast<long long>(first.GetNoOfTriangles()) * 3 > first.GetIndices().GetSize())
    return CString(first.GetNoOfTriangles()) + " triangles need more than " + CString(first.GetIndices().GetSize()) +
           " indices";
  // Indices start at 0, so with 24 vertices 23 is the last valid one and 24 is refused. Spare
  // indices beyond the triangles are checked as well.
  for (int i = 0; i < first.GetIndices().GetSize(); ++i)
    if (first.GetIndices()[i] >= vertices)
      return CString("index ") + CString(static_cast<int>(first.GetIndices()[i])) + " past a frame's " +
             CString(vertices) + " vertices";
  return CString();
}
