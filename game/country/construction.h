#pragma once
// Work a country has under way in one province that completes on a fixed date: a regiment or
// ship being recruited (CMilitaryConstruction) or a building being built
// (CBuildingConstruction), a colonist walking to a province and settling it
// (CColonyConstruction) or a missionary at work in a province (CMissionaryConstruction).
//
// The province's construction list owns its constructions (CProvince::AddConstruction), saves
// them inside its block, advances them once a day and deletes each once it has completed. A
// construction shows a small figure with a progress bar on the world map; the figures go
// through the interface the graphics layer installs (SetFigures), and nothing is shown while
// none is installed (headless). A construction is never selected.
//
// Saved constructions are untrusted: a military construction whose type names no sub-unit
// definition, a building construction whose index names no building and a colonist or
// missionary of no country read as empty, and the province drops them with a log line
// (IsComplete).

#include <memory>

#include "engine/foundation/id.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "game/country/countrytag.h"
#include "game/map/path.h"
#include "game/map/pixel.h"
#include "game/military/selectable.h"
#include "game/state/qrvdate.h"

class CBuilding;
class CConstruction;
class CCountry;
class CMessageValue;
class CProvince;
class CSubUnitDefinition;

// One figure and its bar on the world map, as the graphics layer made it; deleting it takes
// both off the map.
class IConstructionFigure
{
public:
  virtual ~IConstructionFigure() = default;
  // The bar's state: the progress in percent.
  virtual void SetProgress(uint16_t progress) = 0;
  // Figure and bar shown or hidden together (a province shows one recruitment at a time).
  virtual void Show(bool) {}
  virtual bool IsShown() const { return true; }
};

// A colonist walking on the map, as the graphics layer made it. Place stands it on the segment
// that starts in `province` (whose unit position is the map pixel `origin`), at `fraction` of
// the way from `start` to `target` (both relative to that province's reference point), its
// height taken from the map there; it walks, or idles over water. Deleting it takes it off.
class IColonistFigure
{
public:
  virtual ~IColonistFigure() = default;
  virtual void Place(int province, CPixel const& origin, CPixel const& start, CPixel const& target, float fraction,
                     bool walking) = 0;
};

// What the graphics layer installs to show constructions on the map.
class IConstructionFigures
{
public:
  virtual ~IConstructionFigures() = default;
  // A walking figure of that name standing in the province; none by default.
  virtual std::unique_ptr<IColonistFigure> CreateWalker(CString const&, int) { return nullptr; }
  // A figure of the animation `name` attached to the province, standing at `figure` (the
  // translation of its world matrix) with its bar at `bar`.
  virtual std::unique_ptr<IConstructionFigure> Create(CString const& name, int province, CVector3<float> const& figure,
                                                      CVector3<float> const& bar) = 0;
};

class CConstruction : public CPersistent, public CSelectable
{
public:
  CConstruction();
  ~CConstruction() override;
  CConstruction(CConstruction const&) = delete;
  CConstruction& operator=(CConstruction const&) = delete;

  // The figures of every construction made from now on; null shows none. Not owned.
  static void SetFigures(IConstructionFigures* figures);
  static IConstructionFigures* GetFigures();

  // ---- persistence: start_date, date, country, then the kind's keys
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // Marks the construction reloaded and sets its dates again (duration and progress).
  void InitPostRead() override;
  // Makes the kind's map figure; true.
  virtual bool OnCreation() = 0;
  // Completes the work; true when the province may delete the construction.
  virtual bool OnFinish() = 0;
  // The keyword the province saves the kind under.
  virtual int GetToken() const = 0;
  // Whether what the kind needs (a definition, a building) was read.
  virtual bool IsComplete() const { return true; }

  // ---- the selectable object: never selected
  int GetType() const override { return SELECTABLE_CONSTRUCTION; }
  bool IsSelectable() const override { return false; }
  // Removes the construction from the selection and clears its mark.
  void OnSelect(CSelectionList* selection) override;
  void OnDeSelect() override {}
  void PerformAction(CProvince*, bool) override {}
  CString GetName() const override { return CString(); }
  // The finished date in year.month.day form; the kinds replace it.
  CToolTip GetTooltip(CProvince* province) override;

  virtual bool IsBuilding() const { return false; }
  virtual bool IsMilitary() const { return false; }
  virtual bool IsNavalMilitary() const { return false; }

  // ---- dates and progress
  // Stores both, sets the duration in whole days, then updates to today.
  void SetDates(CQRVDate const& start, CQRVDate const& finish);
  // Progress in percent of the duration elapsed (single precision, truncated); the bar follows.
  virtual void Update(CQRVDate const& today);
  // Start and finish move one day later; the duration stays.
  void Stall();
  CQRVDate const& GetStartDate() const { return m_StartDate; }
  CQRVDate const& GetFinishedDate() const { return m_FinishedDate; }
  int GetDuration() const { return m_nDuration; }
  int GetProgress() const { return m_nProgress; }
  // Percent of a duration elapsed: 100 for a duration of 0 or less (it completes at the next
  // step), else the truncated single-precision quotient.
  static int ProgressOf(int elapsed, int duration);

  // ---- place and country
  // Stores the province, then makes the figure (OnCreation).
  void SetLocation(CProvince* province);
  CProvince* GetLocation() const { return m_pLocation; }
  CCountryTag const& GetCountry() const { return m_Country; }
  // Only the tag: a change of tag keeps every list the construction is in.
  void SetCountry(CCountryTag const& tag) { m_Country = tag; }
  // The work passes to another country (a conquest, an annexation); a colonist moves to the
  // new country's current colonists.
  virtual void HandTo(CCountryTag const& tag) { m_Country = tag; }
  bool IsReloaded() const { return m_bReloaded; }
  IConstructionFigure* GetFigure() const { return m_pFigure.get(); }

protected:
  // Makes the figure of that animation name at the location (the old one goes first).
  void SetAnimation(CString const& name);
  // Takes the figure off the map.
  void RemoveFigure();

private:
  CQRVDate m_StartDate;
  CQRVDate m_FinishedDate;
  int32_t m_nDuration;
  CProvince* m_pLocation;                        // the province whose list holds it
  std::unique_ptr<IConstructionFigure> m_pFigure;  // null while nothing is shown
  int32_t m_nProgress;
  CCountryTag m_Country;                         // "---" for buildings
  bool m_bReloaded;
};

class CBuildingConstruction : public CConstruction
{
public:
  CBuildingConstruction() : m_pBuilding(nullptr) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool OnCreation() override;
  // The building joins the location; its owner's player is told.
  bool OnFinish() override;
  int GetToken() const override;
  bool IsComplete() const override { return m_pBuilding != nullptr; }
  CToolTip GetTooltip(CProvince* province) override;
  bool IsBuilding() const override { return true; }

  void SetBuilding(CBuilding* building) { m_pBuilding = building; }
  CBuilding* GetBuilding() const { return m_pBuilding; }

private:
  CBuilding* m_pBuilding;  // not owned; null until set
};

class CMilitaryConstruction : public CConstruction
{
public:
  CMilitaryConstruction() : m_pDefinition(nullptr), m_pMercenary(nullptr) {}

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  // No figure for the pirates.
  bool OnCreation() override;
  // Creates the army or navy with its regiment or ship for the ordering country.
  bool OnFinish() override;
  int GetToken() const override;
  bool IsComplete() const override { return m_pDefinition != nullptr; }
  CToolTip GetTooltip(CProvince* province) override;
  bool IsMilitary() const override { return true; }
  bool IsNavalMilitary() const override;

  void SetUnit(CSubUnitDefinition const* definition) { m_pDefinition = definition; }
  CSubUnitDefinition const* GetSubUnit() const { return m_pDefinition; }
  void SetID(CID const& unit, CID const& subUnit)
  {
    m_UnitID = unit;
    m_SubUnitID = subUnit;
  }
  CID const& GetUnitID() const { return m_UnitID; }
  CID const& GetSubUnitID() const { return m_SubUnitID; }
  void SetMercenary(CProvince* province) { m_pMercenary = province; }
  CProvince* GetMercenary() const { return m_pMercenary; }

private:
  CSubUnitDefinition const* m_pDefinition;  // not owned; null until set
  CID m_UnitID;
  CID m_SubUnitID;
  CProvince* m_pMercenary;                  // null unless hired from the pool
};

// A colonist on the way from its source province to the location, settling it on the finished
// date. Saved with the base keys and `from` (the source's id); the figure and its path are
// made again when the construction is read. An auto-win colonist (of a script effect) always
// succeeds, has no figure, is not among the current colonists and sends no message.
class CColonyConstruction : public CConstruction
{
public:
  CColonyConstruction();
  ~CColonyConstruction() override;

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  void InitPostRead() override;
  bool OnCreation() override;
  // Draws the chance (code 9); settles the location or lets its natives try to rise.
  bool OnFinish() override;
  int GetToken() const override;
  CToolTip GetTooltip(CProvince* province) override;
  void Update(CQRVDate const& today) override;
  void HandTo(CCountryTag const& tag) override;
  // A colonist of no country is no work.
  bool IsComplete() const override { return GetCountry().IsCountry(); }

  void SetFrom(CProvince* province) { m_pFrom = province; }
  CProvince* GetFrom() const { return m_pFrom; }
  void SetAutoWin() { m_bAutoWin = true; }
  bool IsAutoWin() const { return m_bAutoWin; }
  // The location's colonial values after the work: CHANCE, COST, TIME, PROVINCE_ID, natives,
  // growth, supply, culture, taxes and incomes, the trade good, TITLE.
  void BuildInfo(CList<CMessageValue>& values) const;
  CPath const& GetPath() const { return m_Path; }
  int GetCurrentStep() const { return m_nCurrentStep; }
  float GetStepFraction() const { return m_fStepFraction; }

private:
  CCountry* GetOwnerCountry() const;
  void Settle(CCountry& country, CList<CMessageValue>& values);
  void StartSegment(int segment);
  void PlaceFigure();

  CProvince* m_pFrom;          // the source; null until set
  CPath m_Path;                // from the source to the location, both included
  int m_nLastPercent;
  int m_nCurrentStep;
  CPixel m_StepOrigin;         // the segment's first province's unit position on the map
  CPixel m_StepStart;          // relative to that province's reference point
  CPixel m_StepTarget;
  float m_fStepFraction;
  int m_nFigureProvince = 0;   // where the walking figure stands; 0 none
  bool m_bAutoWin;
  bool m_bReplace;             // read from a save: the next update places the figure
  std::unique_ptr<IColonistFigure> m_pWalker;
};

// A missionary at work in a province; saved with the base keys only.
class CMissionaryConstruction : public CConstruction
{
public:
  // The figure of the sending country's religion group.
  bool OnCreation() override;
  // Draws the chance (code 10); converts the location or raises its rebels.
  bool OnFinish() override;
  int GetToken() const override;
  CToolTip GetTooltip(CProvince* province) override;
  // A missionary of no country is no work.
  bool IsComplete() const override { return GetCountry().IsCountry(); }
};

// The segment a walking colonist stands on after `percent` of a walk over a path of `entries`
// provinces, and how far along it: a path of 2 to 100 entries is walked in equal steps of
// 100 / entries percent; a longer path has no such step, and its walker stands at the end.
struct SColonistWalk
{
  int segment;     // the segment from entry segment - 1 to entry segment; 0 before the first
  float fraction;  // 0 to 1 along it
};
SColonistWalk WalkAt(int percent, int entries, int currentSegment, float currentFraction);

// One line for the drivers' reports: the kind and what it makes, the ordering country, the
// start and finish dates and the progress ("regiment western_levy VAR 1453.5.30 1453.7.29 12%").
CString DescribeConstruction(CConstruction const& construction);
