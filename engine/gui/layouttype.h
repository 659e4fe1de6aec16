#pragma once
// A named group of positions of a layout file (`layout`): each `positionType` block inside it
// is a position record kept by its name, found without regard to letter case. No widget is
// made from it. A second position of one name replaces the first, with a log line.

#include <vector>

#include "engine/foundation/ternary.h"
#include "engine/gui/guitype.h"

class CPositionType;

class CLayoutType : public CGuiType
{
public:
  CLayoutType() = default;
  // Deletes every position record.
  ~CLayoutType() override;

  // `positionType`: a block read into a new position record; the rest as the base.
  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry*) override {}
  using CGuiType::InitPostRead;
  CString GetParent() override { return CString(); }

  // The position of that name, or null.
  CPositionType* GetPosition(CString const& name) { return m_Positions.Get(name); }
  int GetPositionCount() const { return m_nPositions; }
  // Every position, in ascending order of name.
  std::vector<CPositionType*> GetPositions();

private:
  CTernary<CPositionType*> m_Positions;  // owned
  int m_nPositions = 0;                  // distinct names held
};
