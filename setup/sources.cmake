list(APPEND ORLIXCORE_SOURCES
  setup/admin.cpp
  setup/askoverwrite.cpp
  setup/closingpages.cpp
  setup/copypage.cpp
  setup/copyworker.cpp
  setup/directorypage.cpp
  setup/filetypes.cpp
  setup/hooklibrary.cpp
  setup/install.cpp
  setup/installchecks.cpp
  setup/installpaths.cpp
  setup/licencepage.cpp
  setup/licencetext_english.cpp
  setup/licencetext_german.cpp
  setup/main.cpp
  setup/productkey.cpp
  setup/relocation.cpp
  setup/removemodepage.cpp
  setup/producthooks.cpp
  setup/qoradmin.cpp
  setup/qordatapage.cpp
  setup/qordirectory.cpp
  setup/qormigrate.cpp
  setup/qorproduct.cpp
  setup/qorsearch.cpp
  setup/qorstate.cpp
  setup/qorusagepage.cpp
  setup/qorvariants.cpp
  setup/setupcfg.cpp
  setup/setupdialog.cpp
  setup/setupstate.cpp
  setup/uninstall.cpp
  setup/uninstallrecord.cpp
  setup/welcomepage.cpp
)
# The German licence is written in UTF-8 and shipped as 8-bit text of code page 1252.
set_source_files_properties(setup/licencetext_german.cpp PROPERTIES COMPILE_OPTIONS -fexec-charset=CP1252)
