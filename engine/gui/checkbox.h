#pragma once
// The check box: a two-position widget (up = unticked, down = ticked) drawn by one sprite
// whose state frame shows the position (1 unticked, 2 ticked, 4 disabled), with an optional
// caption and a hover tooltip. A press of the left button on it toggles it; the release does
// nothing. In radio mode (a radio group holds it) a press only ticks it: a ticked radio box is
// put up by its group alone.
//
// It is not a button: CCheckBoxObserver hears it through its own observable (down, up, and
// selected: the user ticked it). A screen usually attaches a CCheckBoxObserverGlue.
//
// The tooltip box is made for any non-empty tooltip record name (a name no text box record
// has gives a box of the default record) and shows only while an unticked box is hovered:
// the tooltip text after half a second, the delayed text after two. Killing the box only
// deactivates the tooltip box; it stays with the interface object.

#include <memory>

#include "engine/foundation/observer.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/guiorientation.h"

class C2dObject;
class CClock;
class CFont;
class CGraphicalObject;
class CGraphics;
class CTextBox;
class TCheckBox;

class CCheckBoxObserver
{
public:
  virtual ~CCheckBoxObserver() = default;
  virtual void OnClick() = 0;  // never sent by a check box itself
  virtual void OnDown() = 0;
  virtual void OnUp() = 0;
  virtual void OnSelected(TCheckBox* box) = 0;
};

// Exists as a name only: the class-wide observable is never created.
class CCheckBoxClassObservable;

class CCheckBoxObservable : public CObservable<CCheckBoxObserver, CCheckBoxClassObservable>
{
public:
  void NotifyDowned()
  {
    NotifyObservers([](CCheckBoxObserver* o) { o->OnDown(); });
  }
  void NotifyUpped()
  {
    NotifyObservers([](CCheckBoxObserver* o) { o->OnUp(); });
  }
  void NotifySelected(TCheckBox* box)
  {
    NotifyObservers([box](CCheckBoxObserver* o) { o->OnSelected(box); });
  }
};

// Forwards each check-box event to a member function of the owner; a null member ignores it.
template <class T>
class CCheckBoxObserverGlue : public CCheckBoxObserver
{
public:
  using Plain = void (T::*)();
  using WithBox = void (T::*)(TCheckBox*);

  CCheckBoxObserverGlue(T& owner, Plain click, Plain down, Plain up, WithBox selected)
    : m_Owner(owner), m_pClick(click), m_pDown(down), m_pUp(up), m_pSelected(selected)
  {
  }

  void OnClick() override { Call(m_pClick); }
  void OnDown() override { Call(m_pDown); }
  void OnUp() override { Call(m_pUp); }
  void OnSelected(TCheckBox* box) override
  {
    if (m_pSelected != nullptr)
      (m_Owner.*m_pSelected)(box);
  }

private:
  void Call(Plain member)
  {
    if (member != nullptr)
      (m_Owner.*member)();
  }

  T& m_Owner;
  Plain m_pClick, m_pDown, m_pUp;
  WithBox m_pSelected;
};

class TCheckBox : public CCheckBoxObservable
{
public:
  virtual void MoveTo(CVector2<short> position) = 0;
  virtual CVector2<short> GetSize() = 0;
  virtual void ActivateCurrentState(CMouse* mouse) = 0;
};

class CCheckBox : public CGuiObject, public TCheckBox
{
public:
  enum EState : int
  {
    STATE_UP = 0,
    STATE_DOWN = 1,
    STATE_OVER = 2,  // unticked, under the mouse
    STATE_DISABLED = 3,
  };

  // The parent name is accepted and not used. An empty font name gives a plain sprite;
  // otherwise a text sprite in that font (the caption goes into it, not into GetText).
  CCheckBox(CGuiType* type, CGraphics& graphics, CGui& gui, CString const& sprite, CVector2<short> position,
            CString parentName, CString tooltipType, CString tooltipText, CString delayedTooltipText,
            C2dObject* parent, CString caption, CString font, EGuiOrientation orientation, CVector2<int> parentSize);
  ~CCheckBox() override;

  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  void Update(CMouse* mouse) override;
  void ActivateCurrentState(CMouse* mouse) override;
  void KillObject() override;
  void Show() override;
  void Hide() override;
  CVector2<short> GetPosition() override { return m_Position; }
  CVector2<short> GetPositionAtScreen() override;
  void AttachTo(C2dObject* parent) override;
  void MoveTo(CVector2<short> position) override;
  CVector2<short> GetSize() override;

  bool IsDown() const { return m_eState == STATE_DOWN; }
  EState GetState() const { return m_eState; }
  // The marker a radio box gets when SetDown ticks it; read and cleared.
  bool WasRadioClicked();
  void SetUp();
  void SetDown();
  void SetUpWithoutNotify();
  void SetDownWithoutNotify();
  void Enable();
  void Dissable();
  void SetRadioMode(bool radio) { m_bRadioMode = radio; }
  bool IsRadioMode() const { return m_bRadioMode; }
  // The caption last given to SetText (empty until then).
  CString const& GetText() const { return m_Caption; }
  // The text goes into the sprite, centred, in the given font or else the box's own.
  void SetText(CString const& text, CFont* font);
  // Passed to the sprite only: the box's GetCustomValue stays -1.
  void SetCustomValue(int value);

  CGraphicalObject* GetSprite() const { return m_pSprite; }
  CTextBox* GetTooltipBox() const { return m_pTooltipBox; }
  // Turns false when the box is deleted: holders that may outlive it keep a copy.
  std::shared_ptr<bool const> GetAliveToken() const { return m_pAlive; }

private:
  void ShowTooltip(CString const& text);
  void HideTooltip();

  EState m_eState = STATE_UP;
  CGraphicalObject* m_pSprite = nullptr;  // owned, deleted through the graphics; null: draws nothing
  CGraphics* m_pGraphics;
  CVector2<short> m_Position;             // before the orientation
  std::unique_ptr<CClock> m_pClock;       // the hover clock
  CTextBox* m_pTooltipBox = nullptr;      // the interface object's
  CString m_TooltipText;
  CString m_DelayedTooltipText;
  bool m_bRadioMode = false;
  bool m_bRadioClicked = false;
  CString m_Caption;
  CFont* m_pFont = nullptr;
  EGuiOrientation m_eOrientation;
  CVector2<int> m_ParentSize;
  C2dObject* m_pParent;
  bool m_bObserving = false;
  std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
