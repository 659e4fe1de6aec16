#pragma once
// A province's dated history: the changes the history files list for it (read into the history
// database) and the changes recorded in play (its own history, saved in its `history` block).
// The top level (CProvinceHistory) holds undated changes, dated 1.1.1, and dated blocks, plain
// CProvinceBoundEntry nodes holding the changes of one date. Each change kind is a leaf with
// one statement: it applies its value (forwards, keeping the value it replaced) or restores
// what it kept (backwards). Replay calls the province's setters with recording off.
//
// CProvinceOwnHistory is the province's own history as the province sees it: the recorder
// every province gets once InstallProvinceHistory has run.

#include <memory>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/map/citysizeseries.h"
#include "game/map/provincehistoryrecorder.h"
#include "game/state/history.h"

class CAdvisor;
class CBuilding;
class CCulture;
class CProvince;
class CReligion;
class CTechnologyGroup;
class CToken;
class CTradeGoods;

class CProvinceHistoryEntry : public TProvinceHistoryNode
{
public:

  void WriteMembers(CWriter& writer) override;
  // One change key; an unknown key is logged with the file name and its value skipped whole.
  void ReadMember(CReader& reader, int token) override;
  bool IsProvinceHistory() const override { return true; }
  CProvinceHistoryEntry* GetProvinceHistoryEntry() override { return this; }
  int GetToken() const override;
  CQRVDate GetDate() const override { return CHistoryEntry::GetDate(); }
  int GetNumberOfEntries() const override { return CHistoryEntry::GetNumberOfEntries(); }
  TProvinceHistoryNode const* GetEntry(int index) const override;
  bool VisitEntriesFromLast(std::function<bool(TProvinceHistoryNode const&)> const& visit) const override;
  // The province the node belongs to.
  virtual CProvince& GetProvince() const = 0;

protected:
  CProvinceHistoryEntry() = default;
};

// A node that names its province itself: the top level, a dated block and most changes.
class CProvinceBoundEntry : public CProvinceHistoryEntry
{
public:
  explicit CProvinceBoundEntry(CProvince& province) : m_Province(province) {}
  CProvince& GetProvince() const override { return m_Province; }

protected:
  CProvince& m_Province;  // not owned
};

// The top of a province's history. Besides its children it keeps the city sizes recorded in play
// as a series of points (game/map/citysizeseries.h) that stand among the children in their
// place: execution, writing and the newest-value match see them there. The node queries
// (GetEntries, GetEntry, VisitEntriesFromLast) list the children only; no query looks for a
// city size.
class CProvinceHistory : public CProvinceBoundEntry
{
public:
  explicit CProvinceHistory(CProvince& province) : CProvinceBoundEntry(province) {}
  void WriteMembers(CWriter& writer) override;
  // A key whose leading number is not 0 is a dated block; any other is a change.
  void ReadMember(CReader& reader, int token) override;
  bool IsTopLevel() const override { return true; }
  void Execute(bool forward) override;
  void Execute(CQRVDate const& from, CQRVDate const& to) override;
  void Clear() override;
  void ForgetBorrowed() override;

  // Files a city size alone on its date as a point, after everything filed on that date; false
  // (nothing done) when no point can stand there: the caller files a node.
  bool AddCitySize(CFixedPoint size, CQRVDate const& date);
  // As MatchNewest, the points included.
  EKeyMatch MatchNewestWithCitySizes(CHistoryEntry const& change) const;
  CCitySizeSeries const& GetCitySizes() const { return m_CitySizes; }
  // Neither children nor points.
  bool HoldsNothing() const { return !HasEntries() && m_CitySizes.IsEmpty(); }

private:
  // The index of the child the point stands before (the number of children): after the
  // children of earlier dates and the point's rank of those of its own date. The children
  // are searched from the last, as filing does.
  int PlaceOf(CCitySizeSeries::SPoint const& point) const;
  // Every point's place, in the series' order (which is the places' order).
  std::vector<int> Places() const;
  // The children of the day just before the place a change of that day is filed at.
  int SameDayRun(int64_t day, int* filedAt) const;
  void ExecutePoint(CCitySizeSeries::SPoint& point, bool forward);

  CCitySizeSeries m_CitySizes;
};

// owner, controller, add_core, remove_core: a tag.
class CProvinceTagChange : public CProvinceBoundEntry
{
public:
  CProvinceTagChange(CProvince& province, int token) : CProvinceBoundEntry(province), m_nToken(token) {}
  // Parses the tag as the file reader does (and logs an unknown one); false for a core change
  // of no country, which is dropped.
  bool AssignMember(CToken& value);
  void AssignTag(CCountryTag const& tag) { m_Tag = tag; }
  void Write(CWriter& writer) override;
  int GetToken() const override { return m_nToken; }
  void Execute(bool forward) override;
  CCountryTag GetCountry() const override { return m_Tag; }

private:
  int m_nToken;
  CCountryTag m_Tag;
  CCountryTag m_PreviousOwner;
  CCountryTag m_PreviousController;
};

class COwnerChange : public CProvinceTagChange
{
public:
  explicit COwnerChange(CProvince& province);
};

class CControllerChange : public CProvinceTagChange
{
public:
  explicit CControllerChange(CProvince& province);
};

class CAddCoreChange : public CProvinceTagChange
{
public:
  explicit CAddCoreChange(CProvince& province);
};

class CRemoveCoreChange : public CProvinceTagChange
{
public:
  explicit CRemoveCoreChange(CProvince& province);
};

// culture, religion, trade_goods: a rule entry by name.
class CProvinceCultureChange : public CProvinceBoundEntry
{
public:
  explicit CProvinceCultureChange(CProvince& province);
  void AssignCulture(CCulture const* culture);
  void AssignMember(CToken& value);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;
  CCulture* GetCulture() const override { return m_pNew; }

private:
  CCulture* m_pNew;
  CCulture* m_pPrevious;
};

class CProvinceReligionChange : public CProvinceBoundEntry
{
public:
  explicit CProvinceReligionChange(CProvince& province);
  void AssignReligion(CReligion const* religion);
  void AssignMember(CToken& value);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;
  CReligion* GetReligion() const override { return m_pNew; }

private:
  CReligion* m_pNew;
  CReligion* m_pPrevious;
};

class CTradeGoodsChange : public CProvinceBoundEntry
{
public:
  explicit CTradeGoodsChange(CProvince& province);
  void AssignGoods(CTradeGoods const* goods);
  void AssignMember(CToken& value);
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;

private:
  CTradeGoods* m_pNew;
  CTradeGoods* m_pPrevious;
};

// hre and cot: a flag; backwards does the opposite of forwards.
class CEmpireStatusChange : public CProvinceBoundEntry
{
public:
  explicit CEmpireStatusChange(CProvince& province) : CProvinceBoundEntry(province) {}
  void AssignMember(bool member) { m_bMember = member; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;

private:
  bool m_bMember = false;
};

class CCoTChange : public CProvinceBoundEntry
{
public:
  explicit CCoTChange(CProvince& province) : CProvinceBoundEntry(province) {}
  // True sets the flag; false leaves it as it is.
  void AssignMember(bool center)
  {
    if (center)
      m_bCenter = true;
  }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;

private:
  bool m_bCenter = false;
};

// The fixed-point and whole-number quantities: the new value, and the whole part of the value
// found when the change last ran forwards.
// Each kind answers its own keyword, so that a change holds no more than its two values: a city
// files its size every tenth year for centuries.
class CProvinceValueChange : public CProvinceHistoryEntry
{
public:
  CProvinceValueChange() = default;
  // The province of the node that files the change: a change runs only once filed (by its
  // block, the top level, or the database's history of the same province), so it keeps no
  // reference of its own.
  CProvince& GetProvince() const override;
  // Whether a node files the change, so that GetProvince has a province to give.
  bool IsFiled() const;
  void AssignMember(CFixedPoint value) { m_New = value; }
  CFixedPoint GetNewValue() const { return m_New; }
  void Write(CWriter& writer) override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;

protected:
  virtual CFixedPoint GetValue() const = 0;
  virtual void SetValue(CFixedPoint value) = 0;
  // Whole numbers are written and kept without decimals.
  virtual bool IsWhole() const { return false; }

  CFixedPoint m_New;
  CFixedPoint m_Previous;
};

class CNativeSizeChange : public CProvinceValueChange
{
public:
  CNativeSizeChange();
  int GetToken() const override;
protected:
  CFixedPoint GetValue() const override;
  void SetValue(CFixedPoint value) override;
};

class CNativeFerocityChange : public CProvinceValueChange
{
public:
  CNativeFerocityChange();
  int GetToken() const override;
  void AssignMember(int value) { m_New = CFixedPoint(value); }
protected:
  CFixedPoint GetValue() const override;
  void SetValue(CFixedPoint value) override;
  bool IsWhole() const override { return true; }
};

class CNativeHostilenessChange : public CProvinceValueChange
{
public:
  CNativeHostilenessChange();
  int GetToken() const override;
  void AssignMember(int value) { m_New = CFixedPoint(value); }
protected:
  CFixedPoint GetValue() const override;
  void SetValue(CFixedPoint value) override;
  bool IsWhole() const override { return true; }
};

class CCitySizeChange : public CProvinceValueChange
{
public:
  CCitySizeChange();
  int GetToken() const override;
protected:
  CFixedPoint GetValue() const override;
  void SetValue(CFixedPoint value) override;
};

class CRevoltRiskChange : public CProvinceValueChange
{
public:
  CRevoltRiskChange();
  int GetToken() const override;
protected:
  CFixedPoint GetValue() const override;
  void SetValue(CFixedPoint value) override;
};

class CManpowerChange : public CProvinceValueChange
{
public:
  CManpowerChange();
  int GetToken() const override;
protected:
  CFixedPoint GetValue() const override;
  void SetValue(CFixedPoint value) override;
};

class CBaseTaxChange : public CProvinceValueChange
{
public:
  CBaseTaxChange();
  int GetToken() const override;
protected:
  CFixedPoint GetValue() const override;
  void SetValue(CFixedPoint value) override;
};

class CBuildingChange : public CProvinceBoundEntry
{
public:
  CBuildingChange(CProvince& province, CBuilding* building) : CProvinceBoundEntry(province), m_pBuilding(building) {}
  void AssignMember(bool built) { m_bBuilt = built; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  CBuilding const* GetBuilding() const override { return m_pBuilding; }
  bool IsBuilt() const override { return m_bBuilt; }

private:
  CBuilding* m_pBuilding;  // never null
  bool m_bBuilt = true;
  bool m_bHadIt = false;
};

class CCapitalChange : public CProvinceBoundEntry
{
public:
  explicit CCapitalChange(CProvince& province) : CProvinceBoundEntry(province) {}
  void AssignMember(CString const& name) { m_New = name; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;
  EKeyMatch MatchKey(CHistoryEntry const& older) const override;

private:
  CString m_New;
  CString m_Previous;
};

// A technology group's or a country's discovery of the province.
class CDiscoverChange : public CProvinceBoundEntry
{
public:
  explicit CDiscoverChange(CProvince& province);
  // A technology group's name, else a country's tag.
  void AssignMember(CToken& value);
  void AssignTag(CCountryTag const& tag) { m_Tag = tag; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;

private:
  CTechnologyGroup const* m_pGroup;
  CCountryTag m_Tag;
  CQRVDate m_PreviousDate = CQRVDate::EndOfTime();  // the dates before the entry ran
  CQRVDate m_PreviousReligionDate = CQRVDate::EndOfTime();
  bool m_bWasDiscovered = false;
};

// An advisor coming into the province: forwards it joins the advisor pools, backwards it leaves
// them (announced and with its modifier computed once the game runs). The entry owns the
// advisor, so that the advisor lives as long as the history that brought it in.
class CAdvisorChange : public CProvinceBoundEntry
{
public:
  explicit CAdvisorChange(CProvince& province) : CProvinceBoundEntry(province) {}
  ~CAdvisorChange() override;
  // Takes the advisor over (null: none).
  void AssignAdvisor(CAdvisor* advisor);
  // A new advisor reads the record; one without an id takes the next historical id.
  void ReadAdvisor(CReader& reader);
  CAdvisor* GetAdvisor() const { return m_pAdvisor; }
  void Write(CWriter& writer) override;
  int GetToken() const override;
  void Execute(bool forward) override;

private:
  CAdvisor* m_pAdvisor = nullptr;  // owned
};

// The province's own history behind the province's recording interface.
class CProvinceOwnHistory : public TProvinceHistoryRecorder
{
public:
  explicit CProvinceOwnHistory(CProvince& province) : m_History(province) {}

  void WriteMembers(CWriter& writer) override { m_History.WriteMembers(writer); }
  void Read(CReader& reader) override { m_History.Read(reader); }
  TProvinceHistoryNode const& GetRoot() const override { return m_History; }
  bool IsEmpty() const override { return m_History.HoldsNothing(); }
  bool HasChangeOf(int token) const override;
  // Destroys what the province recorded or read, forgets what the database lent it.
  void Clear() override { m_History.ReleaseEntries(); }
  CProvinceHistory& GetHistory() { return m_History; }

  void RecordOwner(CCountryTag const& tag, CQRVDate const& date) override;
  void RecordController(CCountryTag const& tag, CQRVDate const& date) override;
  void RecordAddCore(CCountryTag const& tag, CQRVDate const& date) override;
  void RecordRemoveCore(CCountryTag const& tag, CQRVDate const& date) override;
  void RecordCulture(CCulture const* culture, CQRVDate const& date) override;
  void RecordReligion(CReligion const* religion, CQRVDate const& date) override;
  void RecordTradeGoods(CTradeGoods const* goods, CQRVDate const& date) override;
  void RecordEmpireStatus(bool member, CQRVDate const& date) override;
  void RecordCenterOfTrade(bool center, CQRVDate const& date) override;
  void RecordNativeSize(CFixedPoint size, CQRVDate const& date) override;
  void RecordNativeFerocity(int ferocity, CQRVDate const& date) override;
  void RecordNativeHostileness(int hostileness, CQRVDate const& date) override;
  void RecordBuilding(CBuilding const* building, bool built, CQRVDate const& date) override;
  void RecordCapital(CString const& name, CQRVDate const& date) override;
  void RecordCitySize(CFixedPoint size, CQRVDate const& date) override;
  void RecordRevoltRisk(CFixedPoint risk, CQRVDate const& date) override;
  void RecordManpower(CFixedPoint manpower, CQRVDate const& date) override;
  void RecordBaseTax(CFixedPoint tax, CQRVDate const& date) override;
  void RecordDiscovery(CCountryTag const& tag, CQRVDate const& date) override;
  bool RecordAdvisor(CAdvisor* advisor, CQRVDate const& date) override;

private:
  // Every recorded change becomes a dated block of one change; a change to the value the
  // key's newest entry already gives records nothing new and is destroyed.
  void Record(CProvinceHistoryEntry* change, CQRVDate const& date);
  CProvinceHistory m_History;
};

// Every province made or cleared from now on keeps a CProvinceOwnHistory.
void InstallProvinceHistory();
// The province's own history; null while the province has the null history.
CProvinceHistory* GetOwnProvinceHistory(CProvince& province);
