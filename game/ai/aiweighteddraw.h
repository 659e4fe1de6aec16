#pragma once
// The candidates of a minister's weighted choice: provinces with whole weights, drawn with
// chance proportional to their weight from the opponent's own generator. The total is kept in
// 64 bits, and each weight is held to WEIGHT_CAP, so no sum of a world's provinces can wrap.

#include <cstdint>
#include <vector>

class CProvince;

struct SAIWeightedProvince
{
  CProvince* province = nullptr;  // not owned
  int weight = 0;
};

class CAIWeightedDraw
{
public:
  static constexpr float WEIGHT_CAP = 10000000.0f;

  // An evaluation as a whole weight: held to 0 ... WEIGHT_CAP before truncation (a value
  // that is not a number counts as 0).
  static int ToWeight(float value);

  void Clear();
  // Weights below 1 are not listed.
  void Add(CProvince* province, int weight);
  int GetSize() const { return static_cast<int>(m_Records.size()); }
  int64_t GetTotal() const { return m_nTotal; }
  std::vector<SAIWeightedProvince> const& GetRecords() const { return m_Records; }

  // The record that the remainder `roll` (0 to total - 1) lands in: each weight is taken
  // from it in list order until it turns negative. Null when nothing is listed or the roll
  // lies outside.
  CProvince* Pick(int64_t roll) const;
  // A roll of 0 to total - 1 from the running opponent's generator (two draws joined when the
  // total passes one draw's range), then Pick. Null when nothing is listed.
  CProvince* Draw() const;
  // 0 to total - 1 from 31-bit draws.
  static int64_t Roll(int64_t total);

private:
  std::vector<SAIWeightedProvince> m_Records;
  int64_t m_nTotal = 0;
};
