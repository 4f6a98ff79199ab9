# The setup layer: configuration processing and the session state.
orlix_test(setup_cfg_test setup/setupcfg_test.cpp)
add_dependencies(setup_cfg_test testhook)
orlix_test(setup_dialog_test setup/setupdialog_test.cpp)
target_link_libraries(setup_dialog_test PRIVATE uidriver)
add_dependencies(setup_dialog_test wizardrun wizardrunenglish wizardrungerman)
orlix_test(setup_copyrules_test setup/copyrules_test.cpp)
orlix_test(setup_steptables_test setup/steptables_test.cpp)
orlix_test(setup_safedelete_test setup/safedelete_test.cpp)
# The QOR product hooks' pieces: "admin.ini", the migrations, the events after the pages.
orlix_test(setup_qoradmin_test setup/qoradmin_test.cpp)
orlix_test(setup_qormigrate_test setup/qormigrate_test.cpp)
orlix_test(setup_qorevents_test setup/qorevents_test.cpp)
target_link_libraries(setup_qorevents_test PRIVATE uidriver)
add_dependencies(setup_qorevents_test qorstandin setupenglish)
orlix_test(setup_qorpages_test setup/qorpages_test.cpp)
target_link_libraries(setup_qorpages_test PRIVATE uidriver)
add_dependencies(setup_qorpages_test setupenglish)
# The QOR tests plant the earlier versions' keys of the one registry: they take turns.
# setup_qorevents_test shows the uninstall question: its turn on the display (below).
foreach(test setup_qoradmin_test setup_qormigrate_test setup_qorevents_test setup_qorpages_test)
  set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK qorregistry)
endforeach()
set_property(TEST setup_qorevents_test APPEND PROPERTY RESOURCE_LOCK display)
