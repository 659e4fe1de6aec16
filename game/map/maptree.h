#pragma once
// A tree kind of the map's tree definitions: its name (the label of its block), the texture
// the renderer plants it with (a file name in the terrain folder) and its density. The map
// reads them in file order; terrains name the kind their forest pixels carry.

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CTree : public CPersistent
{
public:
  explicit CTree(CString const& name) : m_Name(name) {}

  // texture, tree_density; other keys are skipped.
  void ReadMember(CReader& reader, int token) override;

  CString const& GetName() const { return m_Name; }
  CString const& GetTexture() const { return m_Texture; }
  float GetDensity() const { return m_fDensity; }

private:
  CString m_Name;
  CString m_Texture;
  float m_fDensity = 1.0f;
};
