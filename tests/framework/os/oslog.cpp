// The clock of the operating-system tests.
#include "tests/framework/os/oslog.h"

#include <stdint.h>

#include "framework/os/osys_win32.h"

namespace OSTEST {

double NowMs() {
  int64_t count = 0, frequency = 1;
  OSYS::GetPerformanceCounter(&count, &frequency);
  return static_cast<double>(count) * 1000.0 / static_cast<double>(frequency);
}

} // namespace OSTEST
