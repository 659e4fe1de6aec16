#pragma once
// The engine's vertex-animated model (".mvla"): a sequence of frames, each a full snapshot of
// every vertex (9 floats: position, one unused float, normal, texture u and v), sharing the
// first frame's triangle list, one texture, one playback rate and one effect start frame.
// Frames carry named locator matrices where other objects hang.
//
// The text form is one script statement (any keyword, "=", the model block). Its binary cache
// lies beside it (the name with "b" appended): a fixed ten-byte header, then every array as one
// bulk read sized from its 16-bit count. A cache that is short, names more matrices than it has
// names, or has another header is refused whole and leaves the model as it was.

#include <map>
#include <string>

#include "engine/foundation/array.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CMvlaFrame : public CPersistent
{
public:
  CMvlaFrame() = default;
  CMvlaFrame(CArray<float> const& vertices, int triangles, CArray<unsigned short> const& indices,
             std::map<CString, CMatrix4<float>> const& locators);

  // noOfTriangles, noOfVertices, stance, indices, vertices, locatorname, locatormatrix and a
  // nested mvla block read into this same frame.
  void ReadMember(CReader& reader, int token) override;
  void WriteMembers(CWriter& writer) override;

  CArray<unsigned short> const& GetIndices() const { return m_Indices; }
  CArray<float> const& GetVertices() const { return m_Vertices; }
  int GetNoOfTriangles() const { return m_nNoOfTriangles; }
  int GetNoOfVertices() const { return m_Vertices.GetSize() / 9; }
  std::map<CString, CMatrix4<float>> const& GetLocators() const { return m_Locators; }
  bool HasLocator(CString const& name) const { return m_Locators.contains(name); }
  // A name not held is entered with the identity first: ask HasLocator before.
  CMatrix4<float> const& GetLocator(CString const& name) { return m_Locators[name]; }

private:
  CString m_CurrentLocatorName;  // files the next locatormatrix
  CArray<unsigned short> m_Indices;
  int m_nNoOfTriangles = 0;
  int m_nNoOfVerticesWritten = 0;
  CArray<float> m_Vertices;
  int m_nStance = 0;
  std::map<CString, CMatrix4<float>> m_Locators;
};

class CMvlaReader : public CPersistent
{
public:
  CMvlaReader() = default;
  CMvlaReader(CMvlaReader const&) = delete;
  CMvlaReader& operator=(CMvlaReader const&) = delete;
  ~CMvlaReader() override { Clear(); }

  void ReadMember(CReader& reader, int token) override;
  // The text form's keys: version, versionName, frames, textureFile and the frame blocks.
  void WriteMembers(CWriter& writer) override;
  // Reads the cache, appending its frames; false, with nothing changed, for a file that
  // cannot be opened, a wrong header or a body that does not match its counts.
  bool ReadBinFile(CString const& path);
  // The cache's bytes; false (nothing written) when a count does not fit 16 bits, the model
  // has no frame or a frame's locator names differ from the first frame's.
  bool WriteBin(std::string& bytes, CString& why) const;
  // Reads the text form's first statement (keyword, "=", block); false when the file cannot
  // be opened or has no block. Read errors are logged with the file name.
  bool ReadTextFile(CString const& path);
  // Deletes every frame and resets the effect start frame.
  void Clear();
  // Empty when the model can be drawn; else why not: no frames, frames of unequal vertex
  // counts, too few indices for the triangles, or an index at or past a frame's end.
  CString CheckDrawable() const;

  CArray<CMvlaFrame*> const& GetFrames() const { return m_Frames; }
  float GetTimePerFrame() const { return m_fSpeed; }
  unsigned short GetEffectStartTime() const { return m_nEffectStartFrame; }
  CString GetTextureName() const { return m_TextureName; }

private:
  float m_fSpeed = 0.0f;
  float m_fVersion = 0.0f;
  CString m_VersionName;
  int m_nFramesWritten = 0;
  CString m_Stance;
  unsigned short m_nEffectStartFrame = 0;
  CArray<CMvlaFrame*> m_Frames;  // owned
  CString m_TextureName;
};
