#pragma once
// Dates inside the country blocks: written as their text form ("1444.11.11"), read from it.

#include <cstdint>

#include "game/state/qrvdate.h"

class CReader;
class CWriter;

void WriteDate(CWriter& writer, int key, CQRVDate const& date);
// A value that does not parse leaves the date as it was.
void ReadDate(CReader& reader, CQRVDate& date);
// ReadDate for a date kept as its count (objects that many histories keep).
void ReadDateCount(CReader& reader, int64_t& count);
