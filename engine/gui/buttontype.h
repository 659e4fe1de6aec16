#pragma once
// The record of a button (`guiButtonType`): one record kind serves every button-like widget,
// and its Instantiate operations make each of them. The keys are kept as read, except the
// caption, which is localised as it is read; the tooltip texts are localised each time a
// widget is made.
//
// InitPostRead completes the record once every layout file is read: a record with a parent
// takes its sprite and tooltip texts, where it leaves them unset, from the nearest record of
// its parent chain that has them; texts still missing at the end of the chain become
// placeholders, which are localisation keys too. It also checks that the record can be
// drawn (a known sprite type, or a caption with a font); a record that cannot is logged
// once and its widgets are inert: no drawing object, never under the mouse.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/graphics/fontformatting.h"
#include "engine/gui/guiorientation.h"
#include "engine/gui/guitype.h"

class C2dObject;
class CButtonDrag;
class CButtonDragResizeable;
class CButtonStandard;
class CCheckBox;
class CGraphics;
class CMultiSpriteButton;
class CGui;
class CTrack;

class CButtonType : public CGuiType
{
public:
  CButtonType(CGraphics& graphics, CGui& gui);

  void ReadMember(CReader& reader, int token) override;
  void InitPostRead(Registry* registry) override;
  using CGuiType::InitPostRead;
  CString GetParent() override { return m_Parent; }

  // The widgets of the record, owned by the caller, placed against the parent size; parent
  // is the 2D object they hang from (null: the top level).
  CButtonStandard* InstantiateStandardButton(CGraphics& graphics, CGui& gui, C2dObject* parent,
                                             CVector2<int> parentSize);
  CButtonDrag* InstantiateButtonDrag(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int> parentSize);
  CButtonDragResizeable* InstantiateButtonDragResizeable(CGraphics& graphics, CGui& gui, C2dObject* parent,
                                                         CVector2<int> parentSize);
  CTrack* InstantiateTrack(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int> parentSize);
  CCheckBox* InstansiateCheckBox(CGraphics& graphics, CGui& gui, C2dObject* parent, CVector2<int> parentSize);
  // The parent size is not used: a multi-sprite button is placed from the centre of nothing.
  CMultiSpriteButton* InstantiateMultiSpriteButton(CGraphics& graphics, CGui& gui, C2dObject* parent,
                                                   CVector2<int> parentSize);

  // A key's field holds a value (position always; the sprite and text keys when not empty).
  bool Valid(int token) const;
  // Some key that may be inherited is not Valid.
  bool ElementLeft() const;
  // The field of the key (a CString, or the CPoint<int> of "position"); null for other keys.
  void const* GetStringValue(int token) const;
  // Writes the key's field from a value of the kind GetStringValue gives; other keys are ignored.
  void SetStringValue(int token, void const* value);

  // The localised tooltip texts; empty for an empty key.
  CString GetTooltipTextString(CGui& gui) const;
  CString GetDelayedTooltipTextString(CGui& gui) const;

  CString const& GetOverSoundName() const { return m_OverSound; }
  CString const& GetUpSoundName() const { return m_UpSound; }
  CString const& GetDownSoundName() const { return m_DownSound; }
  CString const& GetClickSoundName() const { return m_ClickSound; }
  CString const& GetShortcutName() const { return m_Shortcut; }
  FontFormatting GetFormat() const { return m_eFormat; }
  CString const& GetSprite() const { return m_Sprite; }
  CString const& GetFont() const { return m_Font; }
  CString const& GetText() const { return m_Text; }
  CString const& GetTooltip() const { return m_Tooltip; }
  CString const& GetTooltipText() const { return m_TooltipText; }
  CString const& GetDelayedTooltipText() const { return m_DelayedTooltipText; }
  CPoint<int> const& GetPosition() const { return m_Position; }
  CPoint<int> const& GetSize() const { return m_Size; }
  EGuiOrientation GetOrientation() const { return m_eOrientation; }
  // False after InitPostRead found nothing to draw the record with.
  bool IsDrawable() const { return m_bDrawable; }

private:
  CVector2<short> ShortPosition() const;

  CGui* m_pGui;
  std::vector<int> m_InheritList;  // the keys InitPostRead may take from the parent chain
  CString m_UpSprite, m_DownSprite, m_OverSprite, m_DisabledSprite;  // kept; no widget uses them
  CString m_Font;                  // "buttonFont" and "origo" both write it
  CString m_Sprite;                // the sprite type that draws the widget
  CString m_Tooltip;               // the text-box record of the tooltip; "NOTOOLTIP" or empty: none
  CString m_Parent;
  CString m_OverSound, m_ClickSound, m_DownSound, m_UpSound;
  CString m_ClickScript;           // kept; nothing runs it
  CString m_Shortcut;              // a key name for the keyboard's GetEventFromName
  CString m_Text;                  // the caption, localised
  CString m_TooltipText;           // localisation keys
  CString m_DelayedTooltipText;
  CPoint<int> m_Position;          // pixels from the orientation's corner
  CString m_OrientationText = "UPPER_LEFT";
  EGuiOrientation m_eOrientation = UPPER_LEFT;
  CGraphics* m_pGraphics;
  CPoint<int> m_Size;              // of a caption-only button, pixels
  FontFormatting m_eFormat = FONT_FORMAT_CENTRE;
  bool m_bDrawable = true;
};
