# The setup layer: configuration processing and the session state.
orlix_test(setup_cfg_test setup/setupcfg_test.cpp)
add_dependencies(setup_cfg_test testhook)
orlix_test(setup_dialog_test setup/setupdialog_test.cpp)
target_link_libraries(setup_dialog_test PRIVATE uidriver)
add_dependencies(setup_dialog_test wizardrun wizardrunenglish wizardrungerman)
orlix_test(setup_copyrules_test setup/copyrules_test.cpp)
orlix_test(setup_safedelete_test setup/safedelete_test.cpp)
