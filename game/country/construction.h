#pragma once
// Work a country has under way in one province that completes on a fixed date: a regiment or
// ship being recruited (CMilitaryConstruction) or a building being built
// (CBuildingConstruction). The colonist's and the missionary's kinds come with the colonists.
//
// The province's construction list owns its constructions (CProvince::AddConstruction), saves
// them inside its block, advances them once a day and deletes each once it has completed. A
// construction shows a small figure with a progress bar on the world map; the figures go
// through the interface the graphics layer installs (SetFigures), and nothing is shown while
// none is installed (headless). A construction is never selected.
//
// Saved constructions are untrusted: a military construction whose type names no sub-unit
// definition and a building construction whose index names no building read as empty, and the
// province drops them with a log line (IsComplete).

#include <memory>

#include "engine/foundation/id.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "game/country/countrytag.h"
#include "game/military/selectable.h"
#include "game/state/qrvdate.h"

class CBuilding;
class CConstruction;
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
};

// What the graphics layer installs to show constructions on the map.
class IConstructionFigures
{
public:
  virtual ~IConstructionFigures() = default;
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
  void Update(CQRVDate const& today);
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
  void SetCountry(CCountryTag const& tag) { m_Country = tag; }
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

// One line for the drivers' reports: the kind and what it makes, the ordering country, the
// start and finish dates and the progress ("regiment western_levy VAR 1453.5.30 1453.7.29 12%").
CString DescribeConstruction(CConstruction const& construction);
