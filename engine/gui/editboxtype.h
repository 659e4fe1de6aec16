#pragma once
// The record of an edit box (`editBoxType`): font, background texture, position, size,
// border, orientation and the initial text (a key of the text database, rendered at once).

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class C2dObject;
class CEditBox;
class CGraphics;
class CGui;

class CEditBoxType : public CGuiType
{
public:
  explicit CEditBoxType(CGui& gui) : m_pGui(&gui) {}

  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return CString(); }

  CEditBox* Instantiate(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int> parentSize);

  CString const& GetText() const { return m_Text; }
  CPoint<int> const& GetSize() const { return m_Size; }

private:
  CGui* m_pGui;
  CString m_Font;
  CString m_TextureFile;
  CPoint<int> m_Position;
  CPoint<int> m_Size;
  CPoint<int> m_BorderSize;
  CString m_Text;
  CString m_OrientationWord;
  EGuiOrientation m_eOrientation = UPPER_LEFT;
};
