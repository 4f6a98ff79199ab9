list(APPEND ORLIXCORE_SOURCES
  framework/app/approot.cpp
  framework/app/argfiles.cpp
  framework/app/arguments.cpp
  framework/app/assertion.cpp
  framework/app/crashlevel.cpp
  framework/app/logit.cpp
  framework/app/logswitch.cpp
  framework/app/orlix_win32.cpp
  framework/app/safestart.cpp
  framework/app/sendmaildialog.cpp
)
