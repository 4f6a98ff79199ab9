orlix_test(ui_test framework/ui/uitest.cpp framework/ui/windows_test.cpp framework/ui/wincontrols_test.cpp
  framework/ui/datadialogs_test.cpp framework/ui/windraw_test.cpp framework/ui/msgbox_test.cpp
  framework/ui/winkeys_test.cpp framework/ui/testdialogs.rc)
target_link_libraries(ui_test PRIVATE uidriver)

# The PostScript test printer of tools/testprinter, added to the prefix once; its output file is set by
# each test, so tests that print take turns.
add_test(NAME testprinter_install COMMAND ${CMAKE_BINARY_DIR}/winerun.sh $<TARGET_FILE:testprinter>)
set_tests_properties(testprinter_install PROPERTIES FIXTURES_SETUP testprinter TIMEOUT 120)
orlix_test(printer_test framework/ui/printer_test.cpp)
target_link_libraries(printer_test PRIVATE uidriver)
add_dependencies(printer_test testprinter)
set_tests_properties(printer_test PROPERTIES FIXTURES_REQUIRED testprinter RESOURCE_LOCK testprinter)
