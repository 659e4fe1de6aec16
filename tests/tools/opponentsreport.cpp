#include "opponentsreport.h"

#include "toolrun.h"

#include <set>
#include <sstream>

int OpponentField(std::string const& line, std::string const& name)
{
  std::size_t const at = (" " + line).find(" " + name + "=");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + name.size() + 1));
}

std::map<std::string, SCountryForces> CountForces(std::string const& output)
{
  std::map<std::string, SCountryForces> forces;
  for (std::string const& line : Lines(output))
  {
    std::istringstream words(line);
    std::string kind;
    std::string tag;
    words >> kind >> tag;
    if (kind == "country")
    {
      std::size_t const limit = line.find(" forcelimits ");
      if (limit != std::string::npos)
        forces[tag].fLandForceLimit = std::stof(line.substr(limit + 13));
      std::size_t const provinces = line.rfind(" provinces ");
      if (provinces != std::string::npos)
        forces[tag].nProvinces = std::stoi(line.substr(provinces + 11));
    }
    else if (kind == "recruit_bound")
      words >> forces[tag].nRecruitBound;
    else if (kind == "unit")
      for (std::size_t at = line.find("Regiment\""); at != std::string::npos; at = line.find("Regiment\"", at + 1))
        ++forces[tag].nRegiments;
  }
  return forces;
}

int RegimentBound(SCountryForces const& country)
{
  if (country.nRecruitBound >= 0)
    return country.nRecruitBound;
  // Without a bound reported (a country that owns no land has no line): the end's own terms.
  return static_cast<int>(1.25f * country.fLandForceLimit) + country.nProvinces / 5 + 1;
}

namespace
{
// The journal names the "Error" category by its number.
std::vector<std::string> ErrorLines(std::string const& output)
{
  std::vector<std::string> errors;
  for (std::string const& line : Lines(output))
    if (line.rfind("65539 ", 0) == 0)
      errors.push_back(line.substr(6));
  return errors;
}
} // namespace

std::vector<std::string> NewErrors(std::string const& start, std::string const& run, int& homeAreas)
{
  std::vector<std::string> const known = ErrorLines(start);
  std::set<std::string> const atStart(known.begin(), known.end());
  std::vector<std::string> found;
  homeAreas = 0;
  for (std::string const& error : ErrorLines(run))
    if (error.rfind("No home area set for ", 0) == 0)
      ++homeAreas;
    // The advisor pool logs a culture group without a province to place a new advisor in:
    // a fact of the world's data, logged again at each birth.
    else if (error.rfind("Unable to find location for new advisor in ", 0) == 0)
      continue;
    else if (atStart.count(error) == 0)
      found.push_back(error);
  return found;
}
