// The system's text for an error code, for traces and reports at every layer.
#pragma once

#include "framework/text/strings.h"

// Line ends removed; "<no error>" when the system has no text for code.
STRING SystemErrorText(unsigned long code);
