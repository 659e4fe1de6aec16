#pragma once
// The order that sets an army's sea transport: the province it is to be shipped to, whether it
// goes as an invasion, and the province it embarks from. These values are saved with the army
// and part of the state digest, so the computer opponents on the host change them only through
// this order, which every machine executes alike. Only the host gives it, and only for an army
// of a country the computer plays; it checks both again when it executes.
//   transport = { unit = ... target = N invasion = yes staging_province = N }

#include "game/military/unitorders.h"

class CSetTransportCommand : public CUnitOrder
{
public:
  CSetTransportCommand();
  CSetTransportCommand(CUnit const* army, int target, bool invasion, int staging);
  void ReadMember(CReader& reader, int token) override;
  ORDER_MEMBERS;
  ESenderRule GetSenderRule() const override { return FROM_HOST; }
  int GetTargetProvince() const { return m_nTarget; }
  bool IsInvasion() const { return m_bInvasion; }
  int GetStagingProvince() const { return m_nStaging; }

protected:
  void WriteOwnMembers(CWriter& writer) override;

private:
  int m_nTarget = 0;
  bool m_bInvasion = false;
  int m_nStaging = 0;
};

void AddTransportOrderPrototype();
