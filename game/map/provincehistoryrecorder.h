#pragma once
// What a province needs of its own dated history. The province records the changes it is asked
// to record (one Record call per kind, at the date given: every recorded change becomes a dated
// block of one change; a city size stands alone at the top under its date, written as that
// block), saves and reads the history as its `history` block, empties it in Clear, and walks it
// for its queries: when a core was added, when the owner or the controller last changed, when a
// building was built, how often it changed hands, and the culture and religion the history
// starts with.
//
// The history is a tree: the top node holds the top-level changes and the dated blocks in date
// order, each block holds the changes of its date in the order they were added. A node answers
// its keyword id (KW_province for a block and for the top, KW_owner, KW_controller, KW_add_core,
// KW_culture, KW_religion, KW_building for every building change, and so on), its date and its
// children; the value queries answer for the kinds that carry that value and give the neutral
// value for every other kind.
//
// The province history classes implement both interfaces and install their factory with
// CProvince::SetHistoryFactory. Until one is installed a province keeps the null history:
// it records nothing, holds no entries, writes nothing and skips a saved block.

#include <functional>
#include <memory>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/state/history.h"
#include "game/state/qrvdate.h"

class CAdvisor;
class CBuilding;
class CCulture;
class CProvince;
class CReligion;
class CTradeGoods;

// A node is a history entry itself, so that a long game's hundred thousand city sizes carry one
// table of functions each, not two.
class TProvinceHistoryNode : public CHistoryEntry
{
public:
  ~TProvinceHistoryNode() override = default;

  // The keyword id of the kind (KW_province for a block or the top of the history).
  int GetToken() const override = 0;
  virtual CQRVDate GetDate() const = 0;
  // Children in insertion order; a change has none.
  virtual int GetNumberOfEntries() const = 0;
  // The child at 0 .. GetNumberOfEntries() - 1.
  virtual TProvinceHistoryNode const* GetEntry(int index) const = 0;
  // Offers the children from the last to the first until `visit` answers true; whether it did.
  // The queries for the newest change walk the history this way: a node that keeps its
  // children in a list walks it once instead of seeking each index from the front.
  virtual bool VisitEntriesFromLast(std::function<bool(TProvinceHistoryNode const&)> const& visit) const
  {
    for (int i = GetNumberOfEntries() - 1; i >= 0; --i)
      if (TProvinceHistoryNode const* child = GetEntry(i); child != nullptr && visit(*child))
        return true;
    return false;
  }

  // The tag stored in an owner, controller, add_core or remove_core change ("---" otherwise).
  virtual CCountryTag GetCountry() const { return CCountryTag(); }
  // The building of a building change, and whether it was built (true) or removed.
  virtual CBuilding const* GetBuilding() const { return nullptr; }
  virtual bool IsBuilt() const { return false; }
  // The new culture of a culture change, the new religion of a religion change; null otherwise.
  virtual CCulture* GetCulture() const { return nullptr; }
  virtual CReligion* GetReligion() const { return nullptr; }
};

// The province's own history. As a CPersistent it writes the statements of the `history` block
// and reads them back.
class TProvinceHistoryRecorder : public CPersistent
{
public:
  ~TProvinceHistoryRecorder() override = default;

  // The top of the tree; never null.
  virtual TProvinceHistoryNode const& GetRoot() const = 0;
  // No entries at all: the province then writes no `history` key.
  virtual bool IsEmpty() const = 0;
  virtual void Clear() = 0;

  // Whether the history holds a change of the key (a keyword id of a kind).
  virtual bool HasChangeOf(int) const { return false; }
  // Each files one change under the date, unless the key's newest change already gives the
  // value (such a change records nothing new). The setters of the province ask for a record
  // of a value they left as it was only when the history holds a change of its key, so that
  // a value repeated from the start records nothing either.
  virtual void RecordOwner(CCountryTag const& tag, CQRVDate const& date) = 0;
  virtual void RecordController(CCountryTag const& tag, CQRVDate const& date) = 0;
  virtual void RecordAddCore(CCountryTag const& tag, CQRVDate const& date) = 0;
  virtual void RecordRemoveCore(CCountryTag const& tag, CQRVDate const& date) = 0;
  virtual void RecordCulture(CCulture const* culture, CQRVDate const& date) = 0;
  virtual void RecordReligion(CReligion const* religion, CQRVDate const& date) = 0;
  virtual void RecordTradeGoods(CTradeGoods const* goods, CQRVDate const& date) = 0;
  virtual void RecordEmpireStatus(bool member, CQRVDate const& date) = 0;
  // A centre of trade founded (true) or removed (false) in the province.
  virtual void RecordCenterOfTrade(bool, CQRVDate const&) {}
  virtual void RecordNativeSize(CFixedPoint size, CQRVDate const& date) = 0;
  virtual void RecordNativeFerocity(int ferocity, CQRVDate const& date) = 0;
  virtual void RecordNativeHostileness(int hostileness, CQRVDate const& date) = 0;
  virtual void RecordBuilding(CBuilding const* building, bool built, CQRVDate const& date) = 0;
  virtual void RecordCapital(CString const& name, CQRVDate const& date) = 0;
  virtual void RecordCitySize(CFixedPoint size, CQRVDate const& date) = 0;
  virtual void RecordRevoltRisk(CFixedPoint risk, CQRVDate const& date) = 0;
  virtual void RecordManpower(CFixedPoint manpower, CQRVDate const& date) = 0;
  virtual void RecordBaseTax(CFixedPoint tax, CQRVDate const& date) = 0;
  // A country discovered the province.
  virtual void RecordDiscovery(CCountryTag const& tag, CQRVDate const& date) = 0;
  // A generated advisor came into the province. True when the history took the advisor over;
  // a history that records nothing leaves it to the caller.
  virtual bool RecordAdvisor(CAdvisor*, CQRVDate const&) { return false; }
};

// Makes the history of a province (called once per province, the province not yet filled).
using ProvinceHistoryFactory = std::unique_ptr<TProvinceHistoryRecorder> (*)(CProvince& province);

// The history a province has while no factory is installed.
class CNullProvinceHistory : public TProvinceHistoryRecorder
{
public:
  void Read(CReader& reader) override;
  TProvinceHistoryNode const& GetRoot() const override;
  bool IsEmpty() const override { return true; }
  void Clear() override {}
  void RecordOwner(CCountryTag const&, CQRVDate const&) override {}
  void RecordController(CCountryTag const&, CQRVDate const&) override {}
  void RecordAddCore(CCountryTag const&, CQRVDate const&) override {}
  void RecordRemoveCore(CCountryTag const&, CQRVDate const&) override {}
  void RecordCulture(CCulture const*, CQRVDate const&) override {}
  void RecordReligion(CReligion const*, CQRVDate const&) override {}
  void RecordTradeGoods(CTradeGoods const*, CQRVDate const&) override {}
  void RecordEmpireStatus(bool, CQRVDate const&) override {}
  void RecordNativeSize(CFixedPoint, CQRVDate const&) override {}
  void RecordNativeFerocity(int, CQRVDate const&) override {}
  void RecordNativeHostileness(int, CQRVDate const&) override {}
  void RecordBuilding(CBuilding const*, bool, CQRVDate const&) override {}
  void RecordCapital(CString const&, CQRVDate const&) override {}
  void RecordCitySize(CFixedPoint, CQRVDate const&) override {}
  void RecordRevoltRisk(CFixedPoint, CQRVDate const&) override {}
  void RecordManpower(CFixedPoint, CQRVDate const&) override {}
  void RecordBaseTax(CFixedPoint, CQRVDate const&) override {}
  void RecordDiscovery(CCountryTag const&, CQRVDate const&) override {}
};
