#pragma once
// A country's stock of one kind of envoy: colonists, merchants, missionaries, spies or
// diplomats. The stock is a fixed-point number kept within 0..5: it grows by a twelfth of the
// yearly allowance each month, and every envoy sent spends one whole unit. Each stock is saved
// under its own keyword.

#include "engine/foundation/fixedpoint.h"

enum EnvoyType
{
  ENVOY_COLONIST = 0,
  ENVOY_MERCHANT = 1,
  ENVOY_MISSIONARY = 2,
  ENVOY_SPY = 3,
  ENVOY_DIPLOMAT = 4,
  ENVOY_TYPE_COUNT = 5
};

class CEnvoy
{
public:
  // The most envoys of one kind a country can hold.
  static constexpr int MAXIMUM = 5;

  CEnvoy(EnvoyType type, int token) : m_eType(type), m_nToken(token) {}

  EnvoyType GetType() const { return m_eType; }
  CFixedPoint GetAmount() const { return m_Amount; }
  // The keyword id the stock is saved under.
  int GetToken() const { return m_nToken; }
  // Stores the amount clamped to 0..5.
  void SetAmount(CFixedPoint amount);
  void AddAmount(CFixedPoint amount) { SetAmount(m_Amount + amount); }

  // The save keyword id of each kind: colonists, merchants, missionaries, spies, diplomats.
  static int GetKeyword(EnvoyType type);

private:
  EnvoyType m_eType;
  int m_nToken;          // keyword id of the save key
  CFixedPoint m_Amount;  // within 0..5
};
