// Commands per second through the whole local pipeline: post (validity check, tick stamp,
// sequence id), serialise to the binary encoding, read back, collect, order check, execute.

#include <benchmark/benchmark.h>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/command.h"
#include "engine/session/commandfactory.h"
#include "engine/session/session.h"

namespace
{
// Each executed order adds to this sum, and the benchmark hands it to DoNotOptimize at the end, so
// the work in Execute has a visible result.
int64_t g_nSum = 0;

// A typical small order: a few numbers and a name.
class CBenchOrder : public CCommand
{
public:
  CBenchOrder() : CCommand(KW_dummy) {}
  CBenchOrder(int province, int amount) : CCommand(KW_dummy), m_nProvince(province), m_nAmount(amount), m_Tag("NOR") {}

  void WriteMembers(CWriter& writer) override
  {
    // The base class's members go into the same stream ahead of the order's own three.
    CCommand::WriteMembers(writer);
    writer.Write(KW_province, m_nProvince);
    writer.Write(KW_amount, m_nAmount);
    writer.Write(KW_country, m_Tag);
  }
  void ReadMember(CReader& reader, int token) override
  {
    switch (token)
    {
    case KW_province:
      reader.Read(m_nProvince);
      break;
    case KW_amount:
      reader.Read(m_nAmount);
      break;
    case KW_country:
      reader.Read(m_Tag);
      break;
    default:
      // Tokens other than the three above go to the base class, which wrote members of its own.
      CCommand::ReadMember(reader, token);
      break;
    }
  }
  // If a frame of 100 orders is executed in full, it adds 4950 for provinces 0 to 99 plus 100 * 3,
  // so 5250.
  void Execute() override { g_nSum += m_nProvince + m_nAmount; }
  int GetSpecificTokenType() override { return KW_dummy; }
  bool MustSynch() override { return false; }
  CCommand* Clone(CString name) override
  {
    // The copy constructor carries over province, amount and tag; only the session name is then
    // replaced.
    CBenchOrder* copy = new CBenchOrder(*this);
    copy->SetSessionName(name);
    return copy;
  }
  bool IsValid() override { return m_nProvince >= 0; }

private:
  int m_nProvince = 0;
  int m_nAmount = 0;
  CString m_Tag;
};

void BM_LocalPipeline(benchmark::State& state)
{
  CCommandFactory::AddPrototype(new CBenchOrder());
  {
    // The inner block destroys the session before DeInitOrders runs.
    CSession session(CString("bench"), CString("localhost"), SESSION_BASIC_LOCAL, 666, 0, 0, 0, CVersion());
    int const perFrame = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
      for (int i = 0; i < perFrame; ++i)
        session.Post(new CBenchOrder(i, 3));
      session.Update();
    }
    // Counts orders, not frames: 10 iterations at Arg(100) give 1000 items.
    state.SetItemsProcessed(state.iterations() * perFrame);
  }
  DeInitOrders();
  benchmark::DoNotOptimize(g_nSum);
}
BENCHMARK(BM_LocalPipeline)->Arg(1)->Arg(100);
}

BENCHMARK_MAIN();
