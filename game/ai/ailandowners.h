#pragma once
// The world's provinces by owner, for the walks that want only the land nobody owns and one
// country's own: each list in id order. Read once and kept while no province's owner has
// changed (CProvince::GetOwnerVersion) in the same game state, so the lists are always those
// a walk over every province would find now.

#include <span>
#include <vector>

class CCurrentGameState;

class CAILandOwners
{
public:
  // The lists of the state as it is now; read again when an owner changed since the last call.
  static CAILandOwners const& Of(CCurrentGameState const& state);

  // Land provinces whose owner is no country (no owner, or a placeholder), by id.
  std::vector<int> const& GetUnownedLand() const { return m_Unowned; }
  // Every province (land or sea) the country of this index owns, by id.
  std::span<int const> GetOwnedBy(int countryIndex) const;

private:
  void Read(CCurrentGameState const& state);

  CCurrentGameState const* m_pState = nullptr;
  int m_nVersion = 0;
  int m_nProvinces = -1;
  std::vector<int> m_Unowned;
  std::vector<int> m_OwnedStart;  // by country index, into m_Owned; one past the last index ends
  std::vector<int> m_Owned;       // ids by owner index, then by id
};
