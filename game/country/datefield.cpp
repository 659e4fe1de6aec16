/*
 * Turns dates into text under a save key and parses them back, into a date or a bare count.
 */
#include "game/country/datefield.h"

#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

void WriteDate(CWriter& writer, int key, CQRVDate const& date)
{
  writer.Write(key, date.GetQrvString());
}

void ReadDate(CReader& reader, CQRVDate& date)
{
  CString text;
  reader.Read(text);
  date.SetFromString(text);
}

void ReadDateCount(CReader& reader, int64_t& count)
{
  // Seeded with the present count, so text that does not parse hands the same count back.
  CQRVDate date(count);
  ReadDate(reader, date);
  count = date.GetCount();
}
