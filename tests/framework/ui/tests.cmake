orlix_test(ui_test framework/ui/uitest.cpp framework/ui/windows_test.cpp framework/ui/wincontrols_test.cpp
  framework/ui/datadialogs_test.cpp framework/ui/windraw_test.cpp framework/ui/msgbox_test.cpp
  framework/ui/winkeys_test.cpp framework/ui/testdialogs.rc)
target_link_libraries(ui_test PRIVATE uidriver)
