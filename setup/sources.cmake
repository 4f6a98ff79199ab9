list(APPEND ORLIXCORE_SOURCES
  setup/admin.cpp
  setup/askoverwrite.cpp
  setup/hooklibrary.cpp
  setup/install.cpp
  setup/main.cpp
  setup/setupcfg.cpp
  setup/setupdialog.cpp
  setup/setupstate.cpp
  setup/uninstall.cpp
)
