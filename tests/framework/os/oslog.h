// The clock of the operating-system tests.
#pragma once

namespace OSTEST {

// Milliseconds of the high-resolution clock (GetTickCount is too coarse for short waits under Wine).
double NowMs();

} // namespace OSTEST
