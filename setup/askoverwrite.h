// The question the copy engine's archive wrapper asks before it replaces a file the maker named.
#pragma once

#include "framework/text/strings.h"

// Shows the language module's Yes/No question about the existing file shown; TRUE for Yes.
BOOL AskOverwrite(const STRING &shown);
