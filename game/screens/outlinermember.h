#pragma once
// The outliner's rows. Every line of the outliner panel is a row: a list-box item on a window
// of its own layout, whose widgets all carry the scope "outliner", so that the idler hands
// their tooltips to the panel. A row stands for one model object of its kind (a province, or
// a unit held by reference) and is owned by the panel's row list of that kind; the list box
// only refers to it. Each block of rows is headed by a title row.
//
// What the panel asks of a row: its kind (GetType, fixed; 0 for titles), a refresh once a
// frame while its object is still in the kind's set (Update), the widgets it answers tooltips
// for (HasGuiObject, then GetTooltip), and the object it stands for (GetProvince or GetUnit),
// through which the panel matches rows with the game state. Clicks are the rows' own.

#include <initializer_list>
#include <utility>

#include "engine/foundation/string.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/standardlistbox.h"
#include "game/country/countrytag.h"
#include "game/state/tooltip.h"

class CCountry;
class CGuiObject;
class CInstantTextBox;
class CQRIcon;
class CQRVIdler;
class CSiegeCombat;
class TButton;
class CProvince;
class CUnit;

enum EOutLinerMemberType : int
{
  OUTLINER_TITLE = 0,
  OUTLINER_PROVINCE = 1,
  OUTLINER_SIEGE = 2,
  OUTLINER_ENEMY_SIEGE = 3,
  OUTLINER_COMBAT = 4,
  OUTLINER_ARMY_CONSTRUCTION = 5,
  OUTLINER_NAVY_CONSTRUCTION = 6,
  OUTLINER_COLONY_CONSTRUCTION = 7,
  OUTLINER_BUILDING_CONSTRUCTION = 8,
  OUTLINER_MISSIONARY_CONSTRUCTION = 9,
  OUTLINER_CENTER_OF_TRADE = 10,
  OUTLINER_NAVAL_COMBAT = 11,
  OUTLINER_ARMY = 12,
  OUTLINER_NAVY = 13,
  OUTLINER_COLONY = 14,
};

// The kinds 0 .. 14; in the settings list 15 marks the panel open.
constexpr int OUTLINER_KINDS = 15;
constexpr int OUTLINER_OPEN_MARK = 15;

class COutLinerMember : public CStandardlistboxItem
{
public:
  // The row's window of the layout, made by the current idler's interface in its set, with the
  // scope "outliner" on every widget; no window without a window idler.
  explicit COutLinerMember(CString const& layout);

  void Update() override = 0;
  virtual EOutLinerMemberType GetType() const = 0;
  // Asked only for a widget HasGuiObject answered for.
  virtual CToolTip GetTooltip(CGuiObject* object) const = 0;
  virtual bool HasGuiObject(CGuiObject* object) const = 0;
  // The object the row stands for: the province of a province-keyed row, the unit of a unit
  // row while it still resolves; none otherwise.
  virtual CProvince* GetProvince() const { return nullptr; }
  virtual CUnit* GetUnit() const { return nullptr; }

protected:
  // The row window's widget of the name, or null.
  CInstantTextBox* Text(char const* name) const;
  TButton* Button(char const* name) const;
  CQRIcon* Icon(char const* name) const;
  void SetText(char const* name, CString const& text) const;
  // Whether the widget is one of the named widgets of the row window.
  bool IsOneOf(CGuiObject* object, std::initializer_list<char const*> names) const;
};

// A row that stands for one province, fixed for its life, and takes a left click on its
// "outliner_standard" button. It keeps nothing of what it shows of the province (a
// construction, a combat, a siege ends while the row lives): it looks it up again through the
// province on every use.
class CProvinceKeyedMember : public COutLinerMember
{
public:
  CProvince* GetProvince() const override { return m_pProvince; }
  // A left click on "outliner_standard".
  virtual void OnClick() = 0;

protected:
  CProvinceKeyedMember(CString const& layout, CProvince* province);
  ~CProvinceKeyedMember() override;

  CProvince* m_pProvince;  // the game's

private:
  CButtonObserverGlue<CProvinceKeyedMember> m_ClickGlue;
};

// The head of one kind's block.
class CTitleMember : public COutLinerMember
{
public:
  explicit CTitleMember(EOutLinerMemberType kind);

  // The localised title of a kind; empty for 0 and for anything outside 1 .. 14.
  static CString GetName(int kind);
  EOutLinerMemberType GetMemberType() const { return m_eMemberType; }

  void Update() override {}
  EOutLinerMemberType GetType() const override { return OUTLINER_TITLE; }
  CToolTip GetTooltip(CGuiObject*) const override { return CToolTip(); }
  bool HasGuiObject(CGuiObject* object) const override;

private:
  EOutLinerMemberType m_eMemberType;
};

// Texts of the rows: a key's localised text, with named values, in the settings' condition.
CString OutlinerText(char const* key);
CString OutlinerText(char const* key, char const* name, CString const& value);
CString OutlinerText(char const* key, char const* name1, CString const& value1, char const* name2,
                     CString const& value2);
CString OutlinerText(char const* key, std::initializer_list<std::pair<char const*, CString>> values);
// The game state's graphics owner: where rows centre the map, select and open views.
CQRVIdler* OutlinerOwner();
// The local player's country; null when the player plays none.
CCountry* OutlinerPlayerCountry();
// Men, from a strength in thousands held as a float: rounded to the nearest thousandth first.
CString VisualStrengthOf(float thousands);
// A siege's lines: its name, its latest roll's outcome (when any), the breach (when made) and
// the progress of its result, joined by line breaks.
CString SiegeLines(CSiegeCombat const& siege);
// The inline flag mark of a country: "@" and its three letters.
CString FlagText(CCountryTag const& tag);
// "KEY: §Yvalue§W", one line of a tooltip.
CString TooltipLine(char const* key, CString const& value);
