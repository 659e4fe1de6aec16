#pragma once
// The outliner: a side panel of the running game listing, in blocks by kind, what the
// player's country has under way (provinces, colonies, armies, navies and the kinds of
// affairs whose rows come with their own screens), each block under its title, and a
// configuration window whose check boxes tick the kinds to show.
//
// Once a frame, while the panel is open, a pass collects the current sets (for every kind the
// model objects it stands for now), refreshes the rows whose object is still in their kind's
// set, deletes the others, appends rows for what is new (at the end of their block, or with
// their title at the bottom of the list when the block is not there), keeps each title in the
// list exactly while its block has rows, and sizes the list up to the screen's allowance with
// the bottom piece right under it. The rows are owned by the panel's row lists; the list box
// only refers to them.
//
// The settings' list of visible kinds holds each ticked kind (1 .. 14) and 15 while the panel
// is open; it is written to the settings file when the configuration window closes. Numbers
// outside 1 .. 15 and repeats in the user's file are dropped at construction, logged.

#include <memory>
#include <vector>

#include "engine/gui/buttonobserver.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/standardlistbox.h"
#include "game/screens/outlinermember.h"

class CCountry;
class CFixedWindow;
class CQRIcon;
class CQRVWindowIdler;

// The rows of one kind and whether the kind is ticked (wanted) and was in the list after the
// last pass (shown).
class COutLineClass
{
public:
  explicit COutLineClass(EOutLinerMemberType kind) : m_eKind(kind) {}
  ~COutLineClass() { Clear(); }
  COutLineClass(COutLineClass&& other) noexcept;
  COutLineClass(COutLineClass const&) = delete;
  COutLineClass& operator=(COutLineClass const&) = delete;

  // Deletes every row.
  void Clear();

  EOutLinerMemberType m_eKind;
  bool m_bShown = false;
  bool m_bWanted = false;
  std::vector<COutLinerMember*> m_Rows;  // owned
};

// The model objects each kind stands for now, in the model's order.
struct SOutlinerSets
{
  std::vector<CProvince*> provinces[OUTLINER_KINDS];  // the province-keyed kinds
  std::vector<CUnit*> units[OUTLINER_KINDS];          // armies and navies
};
// The current sets of the country.
void CollectOutlinerSets(CCountry& country, SOutlinerSets& sets);
// Each appends provinces not yet in the list.
void GetSiegeProvs(std::vector<CProvince*>& list, CCountry& country);
void GetEnemySiegeProvs(std::vector<CProvince*>& list, CCountry& country);
void GetCombatProvs(std::vector<CProvince*>& list, CCountry& country, int combatType);
// A row of the kind for the object; null without one (a unit kind without a unit, a province kind
// without a province).
COutLinerMember* CreateOutlinerRow(EOutLinerMemberType kind, CProvince* province, CUnit* unit);

class COutLiner;

// One kind's check box in the configuration list.
class CConfigMember : public CStandardlistboxItem
{
public:
  CConfigMember(COutLiner* panel, EOutLinerMemberType kind, bool ticked);
  ~CConfigMember() override;

  // Ticked: the kind is wanted and joins the settings list once.
  void OnDown();
  // Unticked: the kind is no longer wanted and leaves the settings list.
  void OnUp();
  EOutLinerMemberType GetKind() const { return m_eKind; }
  CCheckBox* GetCheckBox() const;

private:
  CCheckBoxObserverGlue<CConfigMember> m_Glue;
  EOutLinerMemberType m_eKind;
  COutLiner* m_pPanel;  // not owned
};

class COutLiner
{
public:
  // The panel of the current window idler, closed; it opens at once when the settings say so.
  COutLiner();
  ~COutLiner();
  COutLiner(COutLiner const&) = delete;
  COutLiner& operator=(COutLiner const&) = delete;

  // Opens the panel and builds every row from the game state.
  void Show();
  // Closes the panel and deletes every row.
  void Hide();
  bool IsShown() const;
  void ShowConfig();
  // Hides the configuration and writes the settings file.
  void HideConfig();
  // The blocks follow at the next pass.
  void ChangeConfig(EOutLinerMemberType kind, bool wanted);
  // One pass; nothing while the panel is closed.
  void Update();
  // The tooltip of a row's widget; empty for a widget of no row.
  CToolTip GetTooltip(CGuiObject* object) const;
  CToolTip GetToolTip(CGuiObject* object) const { return GetTooltip(object); }

  // The list's height allowance for a screen height: whole rows of 16 less 48.
  static int MaxListHeight(int screenHeight);
  // Drops numbers outside 1 .. 15 and repeats, one log line for what was dropped.
  static void CleanSettingsList(CList<int>& kinds);

  CFixedWindow* GetWindow() const { return m_pWindow; }
  CFixedWindow* GetConfigWindow() const { return m_pConfigWindow; }
  CStandardlistbox* GetList() const;
  CStandardlistbox* GetConfigList() const;
  CQRIcon* GetBottom() const { return m_pBottom; }
  int GetMaxListHeight() const { return m_nMaxListHeight; }
  COutLineClass const& GetClass(int kind) const { return m_Classes[static_cast<size_t>(kind)]; }

private:
  // Fills the list from the row lists in kind order and sizes it.
  void Initialise();
  // Places new rows of the kind; the height added.
  int InsertNew(EOutLinerMemberType kind, std::vector<COutLinerMember*> const& rows);
  // The list position just after the kind's block; sets the flag when the kind's title is in
  // the list. Invalid when the block is not there or ends the list.
  CList<CStandardlistboxItem*>::Iterator FindNextAfter(EOutLinerMemberType kind, bool& titleFound);
  CTitleMember* FindTitle(EOutLinerMemberType kind) const;
  // New rows for the elements of the kind's set that are not in `seen`, appended to its list.
  std::vector<COutLinerMember*> MakeRows(EOutLinerMemberType kind, SOutlinerSets const& sets,
                                         std::vector<void const*> const& seen);
  void CollectSets(SOutlinerSets& sets) const;
  // The list's height and the bottom piece under it; true when the size was set (the rows are
  // then laid out again): for a new height, or when forced.
  bool Size(int total, bool force);

  CQRVWindowIdler* m_pIdler;            // the idler the panel was made for; not owned
  CFixedWindow* m_pWindow = nullptr;    // the interface's
  int m_nMaxListHeight = 0;
  std::vector<COutLineClass> m_Classes;  // entry k for kind k; 0 holds the titles
  CFixedWindow* m_pConfigWindow = nullptr;  // the interface's
  CButtonObserverGlue<COutLiner> m_CloseGlue;
  CQRIcon* m_pBottom = nullptr;         // attached to the window
  std::vector<CConfigMember*> m_ConfigRows;  // the configuration list's; owned by it
  int m_nRowsSized = 0;                      // the list's rows when its size was last set
};
