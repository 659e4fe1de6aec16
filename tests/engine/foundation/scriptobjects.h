/*
 * Gives the tests a tree that can be written, read back and compared. WriteMembers puts out each
 * member under a keyword; on reading, ReadMember gets that keyword as a token and must read the
 * same type that was written, so the two methods of a struct have to change together. Tokens a
 * struct doesn't know go on to CPersistent. Each parent owns its children through raw pointers, so
 * deleting the world frees the whole tree.
 */
#pragma once
// A small save-like object tree for the reader and writer tests: a world of countries, each
// with a list of provinces made through a factory, holding every kind of member the format
// carries (integers, fixed-point, floats, booleans, strings, keywords, ids, points, lists).

#include <string>

#include "scriptfixture.h"

struct SProvince : CPersistent
{
  CString name;
  CFixedPoint baseTax;
  int manpower = 0;
  unsigned int citysize = 0;
  float altitude = 0.0f;
  bool hre = false;
  int religion = KW_none;
  CID id;
  CPoint<float> position;
  CPoint<int> textPosition;
  CArray<int> cores;
  CArray<CFixedPoint> prices;
  // Counts InitPostRead calls and is not written, so a test can tell a missing call from a
  // repeated one.
  int postReads = 0;

  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_name, name);
    w.Write(KW_base_tax, baseTax);
    w.Write(KW_manpower, manpower);
    w.Write(KW_citysize, citysize);
    w.Write(KW_altitude, altitude);
    w.Write(KW_hre, hre);
    // The value is itself a keyword, written as a token and not as a number; ReadMember gets it
    // back from the kind of the current value.
    w.WriteTokenValue(KW_religion, religion);
    w.Write(KW_id, id);
    w.Write(KW_position, position);
    w.Write(KW_text_position, textPosition);
    w.WriteUniformWithSpace(KW_core, cores);
    w.WriteUniform(KW_base_price, prices);
  }
  void ReadMember(CReader& r, int token) override
  {
    switch (token)
    {
    case KW_name: r.Read(name); break;
    case KW_base_tax: r.Read(baseTax); break;
    case KW_manpower: r.Read(manpower); break;
    case KW_citysize: r.Read(citysize); break;
    case KW_altitude: r.Read(altitude); break;
    case KW_hre: r.Read(hre); break;
    case KW_religion: religion = r.GetValue().GetKind(); break;
    case KW_id: r.Read(id); break;
    case KW_position: r.Read(position); break;
    case KW_text_position: r.Read(textPosition); break;
    case KW_core: r.ReadUniform(cores); break;
    case KW_base_price: r.ReadUniform(prices); break;
    default: CPersistent::ReadMember(r, token); break;
    }
  }
  void InitPostRead() override { ++postReads; }
};

struct SProvinceFactory : CFactory
{
  // Called for list items: only KW_province yields an object, which the list's owner must delete.
  // Other tokens are left to the base factory.
  CPersistent* Create(CReader& reader, int token) override
  {
    if (token == KW_province)
      return new SProvince;
    return CFactory::Create(reader, token);
  }
};

struct SCountry : CPersistent
{
  CString tag;
  CFixedPoint treasury;
  CArray<SProvince*> provinces;
  int postReads = 0;

  ~SCountry() override
  {
    for (SProvince* p : provinces)
      delete p;
  }
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_tag, tag);
    w.Write(KW_treasury, treasury);
    w.Write(KW_provinces, provinces, KW_province);
  }
  void ReadMember(CReader& r, int token) override
  {
    // Needed only while the provinces list is read; the objects it makes stay with this country.
    SProvinceFactory factory;
    switch (token)
    {
    case KW_tag: r.Read(tag); break;
    case KW_treasury: r.Read(treasury); break;
    case KW_provinces: r.Read(provinces, factory); break;
    default: CPersistent::ReadMember(r, token); break;
    }
  }
  void InitPostRead() override { ++postReads; }
};

struct SWorld : CPersistent
{
  CArray<SCountry*> countries;
  CString player;

  ~SWorld() override
  {
    for (SCountry* c : countries)
      delete c;
  }
  void WriteMembers(CWriter& w) override
  {
    w.Write(KW_player, player);
    for (SCountry* c : countries)
      w.Write(KW_country, *c);
  }
  void ReadMember(CReader& r, int token) override
  {
    if (token == KW_player)
      r.Read(player);
    else if (token == KW_country)
    {
      SCountry* c = new SCountry;
      // Added before it is read, so the world already owns the country whatever the reading
      // brings.
      countries.Add(c);
      r.Read(*c);
    }
    else
      CPersistent::ReadMember(r, token);
  }
};

// Builds two countries with three provinces each; the caller must delete the world.
inline SWorld* MakeWorld()
{
  SWorld* world = new SWorld;
  world->player = "He said \"hi\"";
  for (int c = 0; c < 2; ++c)
  {
    SCountry* country = new SCountry;
    country->tag = c == 0 ? "SWE" : "DAN";
    // Raw values are -1500 and 121956, so both signs occur.
    country->treasury = CFixedPoint::FromRaw(-1500 + c * 123456);
    for (int p = 0; p < 3; ++p)
    {
      SProvince* province = new SProvince;
      province->name = CString("Province ") + CString(p);
      province->baseTax = CFixedPoint::FromRaw(p * 1250 - 500);
      province->manpower = -p * 1000;
      // Above 2147483647, so the value survives only if it is handled as unsigned.
      province->citysize = 4000000000u + static_cast<unsigned>(p);
      // 1234.5 is exact as a float, but the later values near 1234.6 and 1234.7 are rounded.
      province->altitude = 0.1f * static_cast<float>(p) + 1234.5f;
      province->hre = p % 2 == 1;
      province->religion = p == 0 ? KW_none : KW_yes;
      // Both countries use the ids 1 to 3 again; these are plain data and register nothing.
      province->id = CID(4713, static_cast<uint32_t>(p + 1));
      province->position = CPoint<float>(1.5f * static_cast<float>(p), -2.25f);
      province->textPosition = CPoint<int>(p, -p);
      // List lengths grow with p: {0}, {0, 7}, {0, 7, 14}.
      for (int k = 0; k <= p; ++k)
        province->cores.Add(k * 7);
      // The largest 32-bit signed raw value, to test the upper end of the range.
      province->prices.Add(CFixedPoint::FromRaw(2147483647));
      province->prices.Add(CFixedPoint::FromRaw(p * 5));
      country->provinces.Add(province);
    }
    world->countries.Add(country);
  }
  return world;
}
