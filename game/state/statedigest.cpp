/*
 * Reduces the game state to one 32-bit number by feeding its parts into a running hash, some as
 * integers, the larger ones as the text their WriteMembers produces. The hash depends on order, so
 * the sequence in GameStateDigest is part of the result. Moving, adding or dropping a step changes
 * the digest, and two digests can be compared only when both were made with the same sequence.
 */
#include "game/state/statedigest.h"

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/system.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacy.h"
#include "game/map/province.h"
#include "game/military/combatmanager.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"

namespace
{
class CDigest
{
public:
  void Add(void const* data, unsigned long size)
  {
    unsigned char const* bytes = static_cast<unsigned char const*>(data);
    // XOR comes first, then the multiplication, which wraps modulo 2^32 in unsigned arithmetic.
    // From the start value, the single byte 'a' gives 0xE40C292C.
    for (unsigned long i = 0; i < size; ++i)
      m_nHash = (m_nHash ^ bytes[i]) * 16777619u;
  }
  void Add(int32_t value) { Add(&value, sizeof value); }
  void Add(CString const& text) { Add(text.GetCharPtr(), static_cast<unsigned long>(text.GetStdString().size())); }
  void Add(CPersistent& object)
  {
    CBlob blob;
    {
      // The inner block ends the writer's life before the blob is read, so text it might still
      // hold back until its destruction is not missed.
      CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
      object.WriteMembers(writer);
    }
    Add(blob.GetData(), blob.GetSize());
  }
  uint32_t Get() const { return m_nHash; }

private:
  uint32_t m_nHash = 2166136261u;
};
} // namespace

uint32_t GameStateDigest(CGameState& state)
{
  CDigest digest;
  digest.Add(state.GetDate().GetQrvString());
  digest.Add(CSystem::_nSeed);
  digest.Add(CSystem::_nRandomCount);
  CArray<int> const options = state.GetGamePlaySettings().GetValues();
  for (int i = 0; i < options.GetSize(); ++i)
    digest.Add(options[i]);
  for (int index = 0; index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    // An empty slot leaves no mark in the hash.
    if (country == nullptr)
      continue;
    // Human or computer: which machine's human is local differs from machine to machine.
    digest.Add(static_cast<int32_t>(state.IsControllerAI(country->GetTag()) ? 0 : 1));
    digest.Add(*country);
  }
  digest.Add(state.GetDiplomacy());
  digest.Add(state.GetCombatManager());
  digest.Add(state.GetTradeManagement());
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state.GetProvince(id))
      digest.Add(*province);
  // The world market of the last month's end and the yearly series.
  if (CTradeGoodsDataBase::HasInstance())
    for (CTradeGoods* goods : CTradeGoodsDataBase::AccessInstance()->GetTradeGoodsArray())
    {
      // The raw fixed-point integers go in, so no rounding to text can hide a small difference.
      digest.Add(goods->GetSupply().GetRaw());
      digest.Add(goods->GetDemand().GetRaw());
    }
  digest.Add(state.GetIncomeStatistics());
  digest.Add(state.GetNationSizeStatistics());
  digest.Add(state.GetInflationStatistics());
  return digest.Get();
}
