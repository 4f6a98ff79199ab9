// The built-in QOR hooks' process-wide state.
#include "setup/qorstate.h"

QORSTATE Qor6State;
QORSTATE Qor5State;
QOR4STATE Qor4State;

void ResetQorStates() {
  Qor6State = QORSTATE();
  Qor5State = QORSTATE();
  Qor4State = QOR4STATE();
}
