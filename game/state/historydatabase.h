#pragma once
// The history files of the data folder, read once into one tree per province and per country.
// The world at a start date is not stored: it is rebuilt by applying these trees from the
// beginning of time up to the date, and a change of the start date applies or undoes the span
// between the old and the new date (Execute). A new game hands the entries up to its start
// date to the provinces' and countries' own histories (MoveIntoGameState); the database keeps
// owning them. Historical rulers, leaders and advisors stay here and arrive day by day.
//
// Every file of "Wars" is the history of one war; the replay list holds every block and
// undated change of them in date order, and moves the wars between the inactive and the active
// list as both sides fill and empty. A new game takes the wars over (MoveIntoGameState): from
// then on the database replays no war until it is loaded again.
//
// Files are found per folder ("Provinces", "Countries", "Diplomacy", "Advisors", "Wars") in the base history folder and in the
// active mod's. Folders and names are matched without regard to case, sorted and compared by
// their lower-cased names, and opened by the name found on disc: a mod file replaces the base
// file of the same name, an extending mod's other files are read after every base file.

#include "engine/foundation/array.h"
#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/country/countrytag.h"
#include "game/state/qrvdate.h"

class CCountryHistory;
class CDiplomaticHistory;
class CProvinceHistory;
class CWar;
class CWarHistory;

class CHistoryDataBase
{
public:
  // Made on first access; deleted by UninitialiseInstance.
  static CHistoryDataBase* AccessInstance();
  static CHistoryDataBase* GetInstance();
  static void UninitialiseInstance();

  ~CHistoryDataBase();

  // Reads every history file: one province history per province id of the game state, one
  // country history per country of the country database; with advisors also the advisor
  // files, each advisor entered in its home province's history at its date.
  void LoadDatabase(bool advisors = true);
  // Deletes every history; the arrays are left empty, the diplomatic history new and empty.
  void DestroyDatabase();

  // The history of a province id or a country tag; null outside the arrays.
  CProvinceHistory* GetProvince(int id) const;
  CCountryHistory* GetCountry(CCountryTag const& tag) const;
  CCountryHistory* GetCountryAt(int index) const;
  int GetNumberOfProvinces() const { return m_Provinces.GetSize(); }
  int GetNumberOfCountries() const { return m_Countries.GetSize(); }
  // The relations of the "Diplomacy" folder; never null.
  CDiplomaticHistory& GetDiplomacy() const { return *m_pDiplomacy; }

  // The wars of the "Wars" folder not taken over by a game: replayed to a date, each is
  // active while both its sides have members. All owned.
  CList<CWar*> const& GetActiveWars() const { return m_ActiveWars; }
  CList<CWar*> const& GetInactiveWars() const { return m_InactiveWars; }
  // Every war history entry of every war of the files, in date order; owns none.
  CWarHistory& GetWarsExecution() const { return *m_pWarsExecution; }
  // Takes the war out of both lists (the caller deletes it).
  void RemoveWar(CWar* war);

  // Moves the world from the state at `from` to the state at `to` (forwards or backwards).
  void Execute(CQRVDate const& from, CQRVDate const& to);
  // Hands every entry dated on or before the date that may join the game state to the
  // provinces' and countries' own histories; the inactive wars begun by then become previous
  // wars, the active ones (their later entries deleted) current wars.
  void MoveIntoGameState(CQRVDate const& date);
  // The three steps of a start: the date becomes `start`, the undated keys apply (-1.1.1 to
  // 2.1.1), then everything up to the date.
  void ApplyUpTo(CQRVDate const& start);

  // The files of one history folder in reading order: the base files the mod does not
  // replace, then the mod's; each as the path to open.
  static CList<CString> GetHistoryFiles(CString const& folder);
  // The id at the start of a province file's name (leading blanks, sign, digits); 0 for none.
  static int GetProvinceIdOfFile(CString const& name);

private:
  CHistoryDataBase();
  void LoadProvinces();
  void LoadCountries();
  void LoadDiplomacy();
  void LoadAdvisors();
  void LoadWars();
  void DestroyWars();
  // The war leaves the replay list and the database's lists.
  void HandOver(CWar* war);

  CArray<CProvinceHistory*> m_Provinces;  // by province id; owned
  CArray<CCountryHistory*> m_Countries;   // by country index; owned
  CDiplomaticHistory* m_pDiplomacy;       // owned
  CList<CWar*> m_ActiveWars;              // owned
  CList<CWar*> m_InactiveWars;            // owned
  CWarHistory* m_pWarsExecution;          // owned; lists entries the wars own
  bool m_bWarsHandedOver = false;         // a game took the wars: no more war replay

  static CHistoryDataBase* _pInstance;
};
