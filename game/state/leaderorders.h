#pragma once
// The orders that give a country a leader. Each names its acting country, is checked again
// when it executes and runs on every machine:
//   create_leader  CCountry::CanRecruit of the kind: a leader with skills rolled from the army
//                  (generals, conquistadors) or navy tradition, for an envoy, the recruit price
//                  and a fifth of that tradition (military define 31)
//   convert_king   CCountry::CanConvertRuler: the reigning ruler becomes a general, his skills
//                  rolled from army tradition and his military skill
// Both carry a template leader as a `leader` block; only its kind (create_leader) and its name
// (convert_king) are used, and an `id` in it is never read.

#include "engine/foundation/string.h"
#include "game/country/leadertype.h"
#include "game/state/countryorders.h"

class CLeader;

class CLeaderOrder : public CCountryOrder
{
public:
  CLeaderOrder(uint32_t token, CCountryTag const& country, LeaderType type, CString const& name);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  LeaderType GetLeaderType() const { return m_eType; }
  CString const& GetLeaderName() const { return m_Name; }

protected:
  // A new leader under the next leader id, with the template's kind and name and skills rolled
  // from the strength.
  CLeader* MakeLeader(CCountry& country, CFixedPoint strength, CString const& name) const;

  LeaderType m_eType;
  CString m_Name;
};

class CCreateLeaderCommand : public CLeaderOrder
{
public:
  explicit CCreateLeaderCommand(CCountryTag const& country = CCountryTag(), LeaderType type = LEADER_GENERAL);
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

class CConvertKingCommand : public CLeaderOrder
{
public:
  // The template is named after the ruler reigning now.
  explicit CConvertKingCommand(CCountryTag const& country = CCountryTag());
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
};

// Registers the prototypes of these orders.
void AddLeaderOrderPrototypes();
