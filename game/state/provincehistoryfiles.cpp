/*
 * Shares the reading of province history files between load workers and the calling thread, while
 * results are taken over strictly in file order. Each file has a slot that its worker fills and
 * the caller looks at only after waiting for that index. Files marked onCaller are skipped by the
 * workers and read by the caller when their turn comes.
 */
#include "game/state/provincehistoryfiles.h"

#include <exception>
#include <memory>
#include <unordered_map>

#include "engine/foundation/logcapture.h"
#include "game/country/countrydatabase.h"
#include "game/map/provincehistory.h"
#include "game/map/runahead.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/tradegoods.h"

namespace ProvinceHistoryFiles
{
namespace
{
struct SRead
{
  // Kept even when the read threw, holding what was read until then.
  std::unique_ptr<CProvinceHistory> history;
  std::vector<SCapturedLogLine> log;
  std::exception_ptr error;
  bool onCaller = false;
};

// The readers find these through getters that make them on first use: made here, beforehand,
// the workers only read them.
void MakeSharedTables()
{
  CCountryDataBase::AccessInstance();
  CCultureDataBase::AccessInstance();
  CReligionDataBase::AccessInstance();
  CTradeGoodsDataBase::AccessInstance();
  CTechnologyDataBase::AccessInstance();
  CBuildingDataBase::AccessInstance();
  CNullCulture::GetNullCulture();
  CNullReligion::GetNullReligion();
  CNullTradeGoods::GetNullTradeGoods();
  CNullTechnologyGroup::GetNullTechnologyGroup();
}
} // namespace

void ReadAll(std::vector<SFile> const& files, ReadFile const& read)
{
  int const count = static_cast<int>(files.size());
  std::unordered_map<int, int> filesOfId;
  for (SFile const& file : files)
    ++filesOfId[file.id];
  std::vector<SRead> reads(files.size());
  std::vector<CProvince*> provinces(files.size());
  for (int i = 0; i < count; ++i)
  {
    // With ids 5, 7, 5 both files of 5 stay with the caller, the second reading into what the
    // first left, and 7 goes to a worker.
    reads[i].onCaller = filesOfId[files[i].id] > 1;
    provinces[i] = &(*files[i].history)->GetProvince();
  }
  MakeSharedTables();

  LoadWorkers::CRunAhead ahead(count, [&](int, int index) {
    SRead& result = reads[static_cast<std::size_t>(index)];
    if (result.onCaller)
      return;
    CThreadLogCapture capture(result.log);
    CAdvisorsLeftOut advisors;
    try
    {
      result.history = std::make_unique<CProvinceHistory>(*provinces[static_cast<std::size_t>(index)]);
      read(*result.history, files[static_cast<std::size_t>(index)].path, files[static_cast<std::size_t>(index)].id);
    }
    catch (...)
    {
      result.error = std::current_exception();
    }
    // An attempt that left out an advisor is dropped whole, its log lines and error included,
    // because the caller reads the file afresh.
    if (advisors.AnyLeftOut())
    {
      result = SRead();
      result.onCaller = true;
    }
  });
  for (int i = 0; i < count; ++i)
  {
    ahead.Wait(i);
    SRead& result = reads[static_cast<std::size_t>(i)];
    SFile const& file = files[static_cast<std::size_t>(i)];
    if (result.onCaller)
    {
      read(**file.history, file.path, file.id);
      continue;
    }
    // The slot is switched and the lines replayed before a kept error is thrown on, so the partial
    // history and its log are there as after a read in place.
    if (result.history)
    {
      delete *file.history;
      *file.history = result.history.release();
    }
    CThreadLogCapture::Replay(result.log);
    if (result.error)
      std::rethrow_exception(result.error);
  }
  ahead.Finish();
}
}
