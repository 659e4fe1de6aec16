#pragma once
// The chronicle of the player's country: what happened in each monarch's reign, gathered from
// the histories of the country, of every province and of the wars it fought, and written as
// one paragraph of localised sentences per reign for the end of a game.
//
// Gathering (chroniclegather.cpp) cuts the history into reigns and files every event it tells
// into one CBackEndData per monarch, keyed by the monarch's id number. MergeData then folds a
// reign's policy moves and province lists together (chroniclerecords.cpp), and GetString writes
// the paragraph (chronicletext.cpp, the wars in chroniclewar.cpp). The records hold names,
// indices and dates only, never pointers into the game model: the sentences look provinces,
// countries and rule entries up when they are written.
//
// Sentence variants come from private CSimpleRandom generators seeded from the records, so the
// same game always gives the same chronicle; the idle sentence's one choice comes from the
// process's rand() behind a seam. Nothing here draws from the synchronised generator or changes
// the model.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/state/qrvdate.h"

class CMonarch;
class CWar;

// A war's relation to one reign.
enum EWARTYPES : int
{
  WAR_BEGUN_ATTACKING = 0,  // begun in the reign, the country attacking, lasting beyond it
  WAR_INHERITED = 1,        // begun before the reign, ended in it
  WAR_THROUGHOUT = 2,       // the reign lay wholly inside the war
  WAR_WITHIN = 3,           // the whole war lay inside the reign
  WAR_BEGUN_DEFENDING = 4   // as the first, the country defending
};

// The base of every chronicle record. Records are values held in lists and never deleted
// through the base.
class CBackEndItems
{
public:
  virtual int GetScore() const = 0;

protected:
  CBackEndItems() = default;
  CBackEndItems(CBackEndItems const&) = default;
  CBackEndItems& operator=(CBackEndItems const&) = default;
  ~CBackEndItems() = default;
};

class CBackEndWar : public CBackEndItems
{
public:
  int GetScore() const override;
  // The war's sentence for the reign; lastVariant is the reign's previous war's variant and
  // becomes this one's. Empty (and lastVariant unchanged) for a type outside 0 to 4.
  CString GetString(CString const& monarchName, CString const& rulerTitle, int& lastVariant) const;

  std::vector<int> m_ProvincesLost;
  std::vector<int> m_ProvincesGained;
  CString m_Name;
  CQRVDate m_Start;
  CQRVDate m_End;
  EWARTYPES m_eType = WAR_WITHIN;
};

class CBackEndBuilding : public CBackEndItems
{
public:
  int GetScore() const override { return 0; }
  // Told for a manufactory only.
  CString GetString(CString const& monarchName, CString const& rulerTitle) const;

  int m_nBuilding = 0;  // index into the building database
  int m_nProvince = 0;
};

class CBackEndProvinceReligion : public CBackEndItems
{
public:
  int GetScore() const override { return 0; }
  CString GetString(CString const& monarchName, CString const& rulerTitle) const;

  int m_nReligion = 0;  // index into the religion database
  int m_nProvince = 0;
  CQRVDate m_Date;
};

class CBackEndReligion : public CBackEndItems
{
public:
  int GetScore() const override { return 100; }
  CString GetString(CString const& monarchName, CString const& rulerTitle) const;

  CString m_OldReligion;  // displayed names
  CString m_NewReligion;
  CQRVDate m_Date;
};

struct SBEGovernmentChange : public CBackEndItems
{
  int GetScore() const override { return 10; }
  CString GetString(CString const& monarchName, CString const& rulerTitle) const;

  CString m_NewGovernment;  // displayed names
  CString m_OldGovernment;
};

struct SBERemoveCulture : public CBackEndItems
{
  int GetScore() const override { return 1; }
  CString GetString() const;

  CString m_Culture;  // displayed name
};

struct SBEAddCulture : public CBackEndItems
{
  int GetScore() const override { return 1; }
  CString GetString() const;

  CString m_Culture;  // displayed name
};

struct SBEMoveCapital : public CBackEndItems
{
  int GetScore() const override { return 2; }
  CString GetString(CString const& monarchName, CString const& rulerTitle) const;

  int m_nNewCapital = 0;  // province ids
  int m_nOldCapital = 0;
};

struct SBEElector : public CBackEndItems
{
  int GetScore() const override { return 3; }
  // Empty for a lost dignity.
  CString GetString(CString const& monarchName, CString const& rulerTitle) const;

  CQRVDate m_Date;
  bool m_bElector = false;  // became an elector (true) or ceased to be one
};

struct SBEEmperor : public CBackEndItems
{
  int GetScore() const override { return 3; }
  CString GetString(CString const& monarchName, CString const& rulerTitle) const;

  CQRVDate m_Date;
  bool m_bEmperor = true;
};

struct SBEPolicy : public CBackEndItems
{
  int GetScore() const override { return 2; }
  CString GetString(CString const& monarchName, CString const& rulerTitle) const;

  int m_nValue = 0;   // the slider's move; after MergeData the reign's sum for the policy
  int m_nPolicy = 0;  // index into the policy database
};

struct SBEIdeas : public CBackEndItems
{
  int GetScore() const override { return 10; }

  CString m_Idea;
};

// The chronicle of one reign.
class CBackEndData
{
public:
  void AddWar(CString const& warName, CQRVDate const& start, CQRVDate const& end, std::vector<int> const& provincesLost,
              std::vector<int> const& provincesGained, EWARTYPES type);
  void AddBuilding(int buildingIndex, int province);
  void AddProvinceReligionChange(int religionIndex, int province, CQRVDate const& date);
  // The record keeps the old name first.
  void AddReligionChange(CString const& newReligionName, CString const& oldReligionName, CQRVDate const& date);
  void AddGovernmentChange(CString const& newGovernmentName, CString const& oldGovernmentName);
  void AddCulture(CString const& cultureName);
  void RemoveCulture(CString const& cultureName);
  void MoveCapital(int newCapitalProvince, int oldCapitalProvince);
  // Both append a record, whatever the flag.
  void SetIsElector(bool elector, CQRVDate const& date);
  void SetIsEmperor(bool emperor, CQRVDate const& date);
  void SetPolicy(int policyIndex, int value);
  void AddIdea(CString const& ideaName);

  // Once per reign before the text: one policy record per index (the sum of its values, in
  // ascending index order); each province list sorted, without repeats, and without the
  // provinces both gained and lost. Running it again changes nothing.
  void MergeData();

  // The reign's paragraph. A regent's name is stored wrapped in one character on each side
  // (dropped here) and has no title. The paragraph always ends with "  \n" twice.
  CString GetString(CString const& monarchName, CString const& rulerTitle, bool isFemale, bool isRegent);
  // The sentences of the provinces gained and lost.
  CString SetProvinceList() const;
  // The sentence of a reign with nothing to tell.
  CString GetIdleStringBG(CString const& monarchName, bool isFemale) const;

  std::vector<CBackEndWar> m_Wars;
  CList<int> m_ProvincesGained;
  CList<int> m_ProvincesLost;
  std::vector<CBackEndBuilding> m_Buildings;
  std::vector<CBackEndProvinceReligion> m_ProvinceReligions;
  std::vector<CBackEndReligion> m_Religions;
  std::vector<SBEGovernmentChange> m_Governments;
  std::vector<SBERemoveCulture> m_RemovedCultures;
  std::vector<SBEAddCulture> m_AddedCultures;
  std::vector<SBEMoveCapital> m_Capitals;
  std::vector<SBEElector> m_Electors;
  std::vector<SBEEmperor> m_Emperors;
  std::vector<SBEPolicy> m_Policies;
  std::vector<SBEIdeas> m_Ideas;
  bool m_bFemale = false;
  CString m_MonarchName;
  CString m_RulerTitle;
};

// The chronicle of reigns: by the monarch's id number.
using CChronicle = std::map<uint32_t, CBackEndData>;

// One dated event of the country's history, as the gatherer reads it.
struct SHistoryBlob
{
  void SetReligon(CString const& newReligionName, CString const& oldReligionName, CQRVDate const& date);
  void SetGovernment(CString const& newGovernmentName, CString const& oldGovernmentName);

  bool m_bReligion = false;
  bool m_bGovernment = false;
  bool m_bCultureAdded = false;
  bool m_bCultureRemoved = false;
  bool m_bCapital = false;
  bool m_bEmperor = false;
  bool m_bElector = false;
  bool m_bPolicy = false;
  bool m_bIdea = false;
  CString m_NewReligion;
  CString m_OldReligion;
  CString m_NewGovernment;
  CString m_OldGovernment;
  CString m_Idea;
  CString m_Culture;
  int m_nNewCapital = 0;
  int m_nOldCapital = 0;
  bool m_bDignity = false;  // an elector's gained dignity; true for an emperor
  int m_nPolicy = 0;
  int m_nPolicyValue = 0;
  CQRVDate m_Date;
};

// One dated event of a province's history, as the gatherer reads it.
struct SProvinceHistory
{
  // An owner change.
  SProvinceHistory(CCountryTag const& previousOwner, CCountryTag const& newOwner, int province);
  // A religion change.
  SProvinceHistory(int religion, int province);
  // Buildings.
  SProvinceHistory(std::vector<int> const& buildings, int province);

  int m_nProvince = 0;
  CCountryTag m_PreviousOwner;
  CCountryTag m_NewOwner;
  std::vector<int> m_Buildings;
  int m_nReligion = -1;  // -1: no religion change
};

// Province events by the day count of their history entry, equal days in the order found.
using CProvinceEvents = std::multimap<long long, SProvinceHistory>;

// A monarch's reign: from its inauguration (1.1.1 when none is found) to the next monarch's,
// the last one's to today.
struct SReign
{
  CMonarch* m_pMonarch = nullptr;
  CQRVDate m_Start;
  CQRVDate m_End;
};

// The reigns of the player's country's monarchs, previous ones first; empty without a player.
std::vector<SReign> GetChronicleReigns();
// The monarchs whose reigns the war touched, each with its relation to the war, in reign order.
// A war of a single history date counts as lasting 36,500 days.
std::vector<std::pair<CMonarch*, EWARTYPES>> FindMonarch(CQRVDate const& warStart, CQRVDate const& warEnd,
                                                         bool attacker);
// Whether the war's dated history adds the player's country to either side.
bool IsThisMyWar(CWar* war);
// The dates on which the war's history removes the player's country from either side.
std::vector<CQRVDate> LeavingTheWarEarly(CWar* war);
// The province events the chronicle tells: every dated owner change of a province the player's
// country owns at the top of its history, every dated change that hands a province to it, and
// the building and religion changes of the provinces it owns at the top.
CProvinceEvents CreateProvinceHistory();
// The chronicle of the player's country's reigns, one record per monarch, not yet merged.
CChronicle BuildChronicle();

// The idle sentence's choice comes from this function, the process's rand by default; tests
// pin it. Null restores rand.
using ChronicleRandFunction = int (*)();
void SetChronicleRand(ChronicleRandFunction function);
int ChronicleRand();
