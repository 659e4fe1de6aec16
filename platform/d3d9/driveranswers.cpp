/*
 * Keeps one record per adapter number; references stay valid as the map grows.
 */
#include "platform/d3d9/driveranswers.h"

#include <map>

namespace Halvik {

SDriverAnswers& DriverAnswers(uint32_t adapter) {
  static std::map<uint32_t, SDriverAnswers> answers;
  return answers[adapter];
}

}  // namespace Halvik
