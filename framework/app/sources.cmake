list(APPEND ORLIXCORE_SOURCES
  framework/app/approot.cpp
  framework/app/appservices.cpp
  framework/app/argfiles.cpp
  framework/app/arguments.cpp
  framework/app/crashgzip.cpp
  framework/app/crashhandler.cpp
  framework/app/crashlevel.cpp
  framework/app/crashnames.cpp
  framework/app/logswitch.cpp
  framework/app/orlix_win32.cpp
  framework/app/safestart.cpp
)
# The trace and assertion report every layer writes to: built into the base layer, below text.
set(ORLIXTRACE_SOURCES
  framework/app/assertion.cpp
  framework/app/logit.cpp
)
