#pragma once
// The record of an instant text box (`instantTextBoxType`): the text box's keys without text
// blocks (a texture file is accepted and ignored), and whether the box never catches the
// pointer (`allwaystransparent`).

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/fontformatting.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class C2dObject;
class CGraphics;
class CGui;
class CInstantTextBox;

class CInstantTextBoxType : public CGuiType
{
public:
  CInstantTextBoxType(CGraphics& graphics, CGui& gui) : m_pGraphics(&graphics), m_pGui(&gui) {}

  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return CString(); }

  CInstantTextBox* Instantiate(CGui& gui, C2dObject* parent, CVector2<int> parentSize);

  CString const& GetText() const { return m_Text; }
  FontFormatting GetFormat() const { return m_eFormat; }
  bool IsAllwaysTransparent() const { return m_bAllwaysTransparent; }

private:
  CGraphics* m_pGraphics;
  CGui* m_pGui;
  CString m_Font;
  CPoint<int> m_Position;
  CPoint<int> m_BorderSize;
  unsigned short m_nMaxWidth = 0;
  unsigned short m_nMaxHeight = 0;
  FontFormatting m_eFormat = FONT_FORMAT_LEFT;
  CString m_Text;  // the rendered text of the key
  bool m_bFixedSize = false;
  bool m_bAllwaysTransparent = false;
  CString m_OrientationWord;
  EGuiOrientation m_eOrientation = UPPER_LEFT;
};
