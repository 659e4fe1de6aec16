#pragma once
// CGui is the interface object of the running program: one, owned by the application. It
//  - reads every interface layout file (.gui): the `guitypes` block of each becomes type
//    records (CGuiType), kept in one registry by name without regard to letter case; InitGUI
//    completes them once every file is read;
//  - makes widgets from those records by name and keeps every widget in its live-widget list,
//    front first; that order is the order in which widgets see key events, are updated and
//    are considered for the focus;
//  - runs the input pass once a frame (HandelInput): killed widgets are deleted, each event is
//    offered to the widgets until one takes it (key events to the visible widgets front to
//    back, mouse events to the objects under the cursor), the events nobody took meet the
//    interface's own rules (Tab moves the focus, a mouse event with the left button held drops
//    it) and stay in the caller's list; then every visible widget is updated and the focus
//    request nearest the back of the list is granted;
//  - holds the keyboard focus, the clipboard of the text buffers and the widget under the mouse.
//
// Handlers run inside the pass and may add, move, kill and clear widgets. The pass keeps the
// live-widget list locked, so an entry taken out stays in the chain (marked) until the pass
// ends, and each walk covers only the entries present when it began: a widget added meanwhile
// is not offered the current event, one taken out is skipped, and no widget is deleted while
// the pass runs. ClearObjects inside a pass therefore marks every widget killed and deletes
// them at the pass's end; nothing is delivered to any widget after it in that pass.

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/foundation/list.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/ternary.h"
#include "engine/foundation/vector.h"
#include "engine/frame/inputevent.h"
#include "engine/graphics/graphicsset.h"
#include "engine/gui/clipboard.h"

class CGraphics;
class CGUISettings;
class CGuiObject;
class CButtonDrag;
class CButtonStandard;
class CButtonType;
class C3DButton;
class CQRIcon;
class CCheckBox;
class CFixedWindow;
class CGuiType;
class CKeyBoard;
class CMouse;
class CRadioButtonGroup;
class CTextBox;
class CEditBox;
class CInstantTextBox;
class CTextBoxType;
class CTextBuffer;
class CTrack;
class TCollisionObserver;
class CResizeableWindow;
class CScrollbar;
class TRadioScrollBarGroup;
class COverlappingElementsBox;
class CInstantTextBox;

class TGui
{
public:
  virtual ~TGui() = default;
  // The input pass for one key event.
  virtual void HandelInput(CMouse* mouse, CKeyBoard* keyboard, CKeyEvent key) = 0;
  // The input pass over the frame's events; the list keeps the events nobody took, in order.
  virtual void HandelInput(CMouse* mouse, CKeyBoard* keyboard, CList<CInputEvent>& events) = 0;
  // Widgets of a button record, at the front of the list; null (logged) for a name no button
  // record has.
  virtual CButtonStandard* CreateButtonStandard(CString const& name) = 0;
  virtual CButtonDrag* CreateButtonDrag(CString const& name) = 0;
  virtual CTrack* CreateTrack(CString const& name) = 0;
  // A check box of a button record; a radio group of its record, with the boxes it names.
  virtual CCheckBox* CreateCheckBox(CString const& name) = 0;
  virtual CRadioButtonGroup* CreateRadioButtonGroup(CString const& name) = 0;
  // A 3D button of its record in the set.
  virtual C3DButton* Create3dButton(CString const& name, CGraphicsSet& set) = 0;
  // A window of the record, hidden, placed against the screen; null (logged) for a name no
  // window record has. Without a set the windows use the null graphics set.
  virtual CFixedWindow* CreateFixedWindow(CString const& name, CGraphicsSet& set) = 0;
  virtual CFixedWindow* CreateFixedWindow(CString const& name) = 0;
  // A text box of the record; see CGui for a name no record has.
  virtual CTextBox* CreateTextBox(CString const& name) = 0;
  // A free edit box of the record at the front of the list, placed against the screen; null
  // (logged once) for a name no such record has.
  virtual CEditBox* CreateEditBox(CString const& name) = 0;
  // A free instant text box of the record, hidden, at the front of the list, placed against
  // nothing; null (logged once) for a name no such record has.
  virtual CInstantTextBox* CreateInstantTextBox(CString const& name) = 0;
  // A hidden scroll bar, a slider group with its bars, a hidden resizeable window of the
  // record, at the front of the list; null (logged) for a name no such record has.
  virtual CScrollbar* CreateScrollbar(CString const& name) = 0;
  virtual TRadioScrollBarGroup* CreateRadioScrollbarGroup(CString const& name) = 0;
  virtual CResizeableWindow* CreateResizeableWindow(CString const& name) = 0;
  virtual void AppendGuiObject(CGuiObject* object) = 0;
  // The record of that name, or null.
  virtual CGuiType* GetGuiType(CString const& name) = 0;
  virtual float GetHigestPriority() = 0;
  // A new text buffer over the clipboard, owned by the caller.
  virtual CTextBuffer* CreateTextBuffer(CString const& name) = 0;
  virtual CString GetClipboard() = 0;
  virtual void AddGuiObject(CGuiObject* object) = 0;
  virtual void ClearObjects() = 0;
  virtual void SetFocus(CGuiObject* object) = 0;
  virtual void MoveToFront(CGuiObject const* object) = 0;
  // The interface's own rule for an event that no widget took.
  virtual void HandleGuiEvent(CInputEvent& event) = 0;
  virtual int GetCustomValue() = 0;
};

class CGui : public TGui, public CPersistent, public CFactory
{
public:
  // The graphics owner and the settings outlive the interface object. It becomes _pGui.
  CGui(CGraphics& graphics, CGUISettings& settings);
  // Kills and deletes every widget, then every type record; _pGui becomes null.
  ~CGui() override;
  CGui(CGui const&) = delete;
  CGui& operator=(CGui const&) = delete;

  // The interface object constructed last; null once it is destroyed.
  static CGui* _pGui;

  // Layout files: `guitypes` is read into the registry, every other top-level key is passed
  // over. A record of a name the registry holds replaces the held one; of two records of one
  // name in one block the later is kept, with a log line; a record without a name is dropped
  // with a log line.
  void Write(CWriter&) override {}
  void ReadMember(CReader& reader, int token) override;
  // The type factory of a `guitypes` block; an unknown keyword is reported "Unexpected" on the
  // reader and gives null.
  CPersistent* Create(CReader& reader, int token) override;
  using CFactory::Create;
  // Completes every record (InitPostRead with the registry) in ascending order of name.
  void InitGUI();

  void HandelInput(CMouse* mouse, CKeyBoard* keyboard, CKeyEvent key) override;
  void HandelInput(CMouse* mouse, CKeyBoard* keyboard, CList<CInputEvent>& events) override;
  // Placed against the screen (the drag button against nothing: it has no orientation).
  CButtonStandard* CreateButtonStandard(CString const& name) override;
  CButtonDrag* CreateButtonDrag(CString const& name) override;
  CTrack* CreateTrack(CString const& name) override;
  // Placed against the screen.
  CCheckBox* CreateCheckBox(CString const& name) override;
  CRadioButtonGroup* CreateRadioButtonGroup(CString const& name) override;
  C3DButton* Create3dButton(CString const& name, CGraphicsSet& set) override;
  // An icon of its record, placed against the screen; a 3D one in the set.
  virtual CQRIcon* CreateIcon(CString const& name, CGraphicsSet& set);
  CFixedWindow* CreateFixedWindow(CString const& name, CGraphicsSet& set) override;
  CFixedWindow* CreateFixedWindow(CString const& name) override { return CreateFixedWindow(name, m_NullSet); }
  // The registry's text box record, placed against the screen; a name no text box record has
  // gives one of "defaultTextBox" (or, without it, of a plain built-in record) whose text is
  // "ERROR: The textbox didn't exist" followed by the name.
  CTextBox* CreateTextBox(CString const& name) override;
  CEditBox* CreateEditBox(CString const& name) override;
  CInstantTextBox* CreateInstantTextBox(CString const& name) override;
  CScrollbar* CreateScrollbar(CString const& name) override;
  TRadioScrollBarGroup* CreateRadioScrollbarGroup(CString const& name) override;
  CResizeableWindow* CreateResizeableWindow(CString const& name) override;
  // A hidden box of the record, in the list; null (logged) for a name no such record has.
  COverlappingElementsBox* CreateOverlappingElementsBox(CString const& name);
  // Both put the widget at the front of the list (a widget already listed moves there).
  void AppendGuiObject(CGuiObject* object) override { AddGuiObject(object); }
  void AddGuiObject(CGuiObject* object) override;
  CGuiType* GetGuiType(CString const& name) override;
  // The largest priority of the listed widgets; -1.0 when none is larger.
  float GetHigestPriority() override;
  // Over the clipboard, with the font "fps"; the name is not used.
  CTextBuffer* CreateTextBuffer(CString const& name) override;
  CString GetClipboard() override { return m_Clipboard.GetText(); }
  // Drops every collision observer of the graphics owner and the focus (without RemoveFocus)
  // and deletes every widget: at once outside a pass, at the pass's end inside one, where
  // nothing more is delivered to widgets after it.
  void ClearObjects() override;
  // The holder's RemoveFocus, then the widget's GiveFocus.
  void SetFocus(CGuiObject* object) override;
  // A listed widget moves to the front (or the back); others are not listed.
  void MoveToFront(CGuiObject const* object) override;
  void MoveToBack(CGuiObject const* object);
  // A mouse event drops the focus while its mouse holds the left button; Tab is taken when it
  // moves the focus.
  void HandleGuiEvent(CInputEvent& event) override;
  int GetCustomValue() override { return -1; }

  // The widget is listed (entries taken out during a pass are not).
  bool IsValid(CGuiObject const* object) const;
  // Marks every listed widget killed; the next pass deletes them.
  void KillAll();
  // The focus one step towards the front among visible widgets that can take it, wrapping from
  // the front to the back; false (and the focus unchanged) when there is none, or after
  // ClearObjects in this pass.
  bool AdvanceFocus();
  CClipboard& ReturnClipboard() { return m_Clipboard; }

  CGuiObject* GetFocus() const { return m_pFocus; }
  // The widget the graphics last reported under the mouse in this pass, or null.
  CGuiObject* GetObjectUnderMouse() const { return m_pObjectUnderMouse; }
  void SetObjectUnderMouse(CGuiObject* object) { m_pObjectUnderMouse = object; }
  CKeyBoard* GetKeyBoard() const { return m_pKeyBoard; }
  CGraphics& GetGraphics() const { return m_Graphics; }
  CGUISettings& GetSettings() const { return m_Settings; }
  CGraphicsSet& GetNullGraphicsSet() { return m_NullSet; }
  // Every record of the registry, in ascending order of name.
  std::vector<CGuiType*> GetTypes();
  // The listed widgets, front first.
  std::vector<CGuiObject*> GetObjects() const;
  int GetObjectCount() const;
  bool IsInPass() const { return m_bInPass; }

  // Called by a widget's destructor: no pointer to it stays here.
  void ForgetObject(CGuiObject* object);
  // A font, texture or sprite type a widget names and the graphics lack: one log line a name
  // (an empty name is none asked for, and not logged).
  void LogMissingOnce(char const* what, CString const& name);

protected:
  // Told of every event a widget took in a pass (the taker), or the interface's rules took
  // (null); tools print it. Nothing by default.
  virtual void OnEventTaken(CInputEvent const&, CGuiObject*) {}

private:
  class CPassScope;
  using Entry = CList<CGuiObject*>::Iterator;

  // The live entry of the widget, or the null iterator.
  Entry FindEntry(CGuiObject const* object) const;
  // Calls visit on every listed, unkilled widget present when the walk began, front to back,
  // until it answers true or ClearObjects runs; true when visit answered true.
  template <class Visit>
  bool WalkWidgets(Visit visit);
  // Deletes the killed widgets (the start of a pass).
  void SweepKilled();
  // Deletes the doomed widgets.
  void DeleteDoomed();
  // The offers of one event; the taker, or null.
  CGuiObject* OfferKeyEvent(CInputEvent& event, CMouse* mouse);
  CGuiObject* OfferMouseEvent(CInputEvent& event, CMouse* mouse, CVector2<float> const& point, bool& taken);
  void UpdateWidgets(CMouse* mouse);
  void GrantFocusRequest();
  // From the entry (excluded) towards the front, the first visible widget that can take the
  // focus and is not the current one; null when none.
  CGuiObject* FindNextFocusObject(Entry from, CGuiObject const* current) const;
  bool CanReceiveFocus(Entry entry, CGuiObject const* current) const;
  CTextBoxType* PlainTextBoxType();
  // After the screen changed size: every top-level window moves by what its orientation's
  // anchor moved (see CFixedWindow::FollowScreen).
  void FollowScreenSize();
  // The graphics' mouse check, its observers kept for the pass's mouse events.
  void CheckMouse(CVector2<float> const& point);
  // Which collision observers are listed widgets (null: taken out during the pass).
  void IndexWidgets();
  // The button record of the name; null, logged, when there is none.
  CButtonType* ButtonType(CString const& name);

  CGraphics& m_Graphics;
  int m_nScreenSizeVersion = 0;             // the graphics' size version the windows follow
  CTernary<CGuiType*> m_Types;              // owns the records
  CList<CGuiObject*> m_Widgets;             // the live-widget list, front first; owns the widgets
  std::unordered_set<CGuiObject const*> m_Present;  // the list's widgets, for IsValid
  CClipboard m_Clipboard;
  CGuiObject* m_pObjectUnderMouse = nullptr;
  bool m_bCleared = false;                  // ClearObjects ran in this pass
  CGuiObject* m_pFocus = nullptr;
  CKeyBoard* m_pKeyBoard = nullptr;         // of the last pass
  CGUISettings& m_Settings;
  CList<CInputEvent> m_Events;              // the one event of the single-key pass
  CGraphicsSet m_NullSet;                   // for windows made without a set
  bool m_bInPass = false;
  std::vector<CGuiObject*> m_Doomed;        // out of the list, to be deleted (cleared in a pass: at its end)
  CTextBoxType* m_pPlainTextBoxType = nullptr;  // owned; made when first needed
  std::set<std::string> m_LoggedMissing;    // what LogMissingOnce told of
  // The mouse events of a pass reuse its mouse check while the graphics' collision version
  // stays, and the index of the listed widgets while the list's version stays.
  std::vector<TCollisionObserver*> m_MouseObservers;
  unsigned int m_nMouseCheckVersion = 0;
  std::unordered_map<TCollisionObserver const*, CGuiObject*> m_ListedObservers;
  unsigned int m_nListVersion = 0;          // changes with every change of the live-widget list
  unsigned int m_nIndexedListVersion = ~0u;
};
