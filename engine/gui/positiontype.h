#pragma once
// A named point of a layout file (`positionType`): screens read it to place things of their
// own, such as the rows of a list. No widget is made from it.

#include "engine/foundation/vector.h"
#include "engine/gui/guitype.h"

class CPositionType : public CGuiType
{
public:
  // `position`, read as a point; the rest as the base.
  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry*) override {}
  using CGuiType::InitPostRead;
  CString GetParent() override { return CString(); }

  CPoint<int> const& GetPosition() const { return m_Position; }

private:
  CPoint<int> m_Position;  // pixels; (0, 0) when the block has none
};
