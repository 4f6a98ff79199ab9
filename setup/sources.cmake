list(APPEND ORLIXCORE_SOURCES
  setup/admin.cpp
  setup/askoverwrite.cpp
  setup/hooklibrary.cpp
  setup/install.cpp
  setup/licencepage.cpp
  setup/licencetext_english.cpp
  setup/licencetext_german.cpp
  setup/main.cpp
  setup/setupcfg.cpp
  setup/setupdialog.cpp
  setup/setupstate.cpp
  setup/uninstall.cpp
)
# The German licence is written in UTF-8 and shipped as 8-bit text of code page 1252.
set_source_files_properties(setup/licencetext_german.cpp PROPERTIES COMPILE_OPTIONS -fexec-charset=CP1252)
