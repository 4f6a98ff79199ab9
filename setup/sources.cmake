list(APPEND ORLIXCORE_SOURCES
  setup/admin.cpp
  setup/askoverwrite.cpp
  setup/closingpages.cpp
  setup/directorypage.cpp
  setup/hooklibrary.cpp
  setup/install.cpp
  setup/installchecks.cpp
  setup/main.cpp
  setup/productkey.cpp
  setup/producthooks.cpp
  setup/setupcfg.cpp
  setup/setupdialog.cpp
  setup/setupstate.cpp
  setup/uninstall.cpp
  setup/welcomepage.cpp
)
