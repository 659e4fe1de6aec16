#pragma once
// The order that changes a country's court. It names its acting country, is checked again when
// it executes and runs on every machine:
//   change_advisor  with an advisor: hires it from the pools for a place of the court (the
//                   advisor still waits in a pool, may be hired by the country and the place
//                   exists or the court has room); the advisor at that place goes back to the
//                   pools and the new one joins at the end. Without one (or when it no longer
//                   exists): dismisses the advisor at that place, the empty advisor fills the
//                   last place. A negative place is refused.

#include "engine/foundation/ref.h"
#include "game/state/countryorders.h"

class CAdvisor;

class CChangeAdvisorCommand : public CCountryOrder
{
public:
  explicit CChangeAdvisorCommand(CCountryTag const& country = CCountryTag(), CAdvisor const* advisor = nullptr,
                                 int index = 0);

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;
  int GetIndex() const { return m_nIndex; }
  CRef<CAdvisor> const& GetAdvisorRef() const { return m_Advisor; }

private:
  void Hire(CCountry& country, CAdvisor& advisor);
  void Dismiss(CCountry& country);

  CRef<CAdvisor> m_Advisor;  // empty for a dismissal
  int m_nIndex = 0;
};

// Registers the prototype of this order.
void AddCourtOrderPrototypes();
