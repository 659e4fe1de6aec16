// The text form of a country: the definition file read at start-up and the country block of a
// saved game share one ReadMember. The definition keys (names, colour, graphical culture,
// historical ideas and units) are read only; Clear keeps what they set.
#include "game/country/country.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/countrydatabase.h"
#include "game/rules/gamelog.h"
#include "game/map/graphicalculture.h"

namespace
{
// The fallback look of a definition that names none.
char const* const DEFAULT_GRAPHICAL_CULTURE = "latingfx";
} // namespace

void CCountry::ReadNames(CReader& reader, CArray<CString*>& names)
{
  CArray<CString> texts;
  reader.ReadUniform(texts);
  for (int i = 0; i < texts.GetSize(); ++i)
    names.Add(new CString(texts[i]));
}

void CCountry::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_color:
    m_MapColor.Read(reader);
    m_UnitColors[UNIT_COLOR_1] = m_MapColor;
    m_bMapColorDefined = true;
    break;
  case KW_graphical_culture:
  {
    CString name;
    reader.Read(name);
    if (CGraphicalCultureType* type = CGraphicalCultureTypeDataBase::AccessInstance()->GetCultureType(name))
      m_pGraphicalCulture = type;
    break;
  }
  case KW_leader_names: ReadNames(reader, m_LeaderNames); break;
  case KW_ship_names: ReadNames(reader, m_ShipNames); break;
  case KW_monarch_names: reader.Read(m_MonarchNames); break;
  case KW_historical_ideas: ReadHistoricalIdeas(reader); break;
  case KW_historical_units: ReadHistoricalUnits(reader); break;
  case KW_human: reader.SkipToken(); break;  // the controller is the game state's business
  case KW_capital: m_nCapital = ReadProvinceId(reader, "capital"); break;
  default:
    ReadOtherMember(reader, token);
    break;
  }
}

int CCountry::ReadProvinceId(CReader& reader, char const* key)
{
  int id = 0;
  reader.Read(id);
  if (!IsProvinceId(id))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << m_Tag.GetTag() << ": " << key << " = " << id
                                               << " names no province; taken as none, in " << reader.GetFileName()
                                               << " # " << reader.GetLineNumber() << std::endl;
    return 0;
  }
  return id;
}

void CCountry::InitPostRead()
{
  if (m_pGraphicalCulture == nullptr)
  {
    m_pGraphicalCulture = CGraphicalCultureTypeDataBase::AccessInstance()->GetCultureType(DEFAULT_GRAPHICAL_CULTURE);
    Log(__FILE__, __LINE__, LOG_ERROR) << "No gfxculturetype set for " << m_Tag.GetTag() << std::endl;
  }
  ApplyTechnologiesAfterRead();
}

void CCountry::ReadOtherMember(CReader& reader, int token)
{
  if (ReadPolicyOrIdea(reader, token))
    return;
  CString const key = reader.GetKey().GetString();
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(key);
  if (tag.IsCountry() && key.GetSize() == 3)
  {
    ReadDiplomacyStatus(reader, tag);
    return;
  }
  Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown tag ==>'" << key << "'<==  in country file " << reader.GetFileName()
                                             << " # " << reader.GetLineNumber() << std::endl;
  reader.SkipToken();
}
