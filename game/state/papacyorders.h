#pragma once
// The order that makes a country bribe a cardinal of the papacy. It names its acting country, is
// checked again when it executes and runs on every machine:
//   bribe_cardinal  a cardinal that still exists, is not the country's and whose price the
//                   treasury covers (CCardinal::CanBeBribedBy); one draw decides, the price is
//                   paid either way, and a won cardinal may give the country the curia

#include "engine/foundation/ref.h"
#include "game/state/countryorders.h"

class CCardinal;

class CBribeCardinalCommand : public CCountryOrder
{
public:
  explicit CBribeCardinalCommand(CCountryTag const& country = CCountryTag(), CCardinal const* cardinal = nullptr);
  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;
  bool IsValid() override;
  void Execute() override;
  CCommand* Clone(CString sessionName) override;

  CID const& GetCardinalID() const { return m_Cardinal.GetID(); }

private:
  CRef<CCardinal> m_Cardinal;
};

// Registers the prototype of this order.
void AddPapacyOrderPrototypes();
