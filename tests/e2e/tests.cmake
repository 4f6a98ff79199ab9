orlix_test(e2e_startup_test e2e/startup_test.cpp e2e/setuprun.cpp)
target_link_libraries(e2e_startup_test PRIVATE uidriver)
add_dependencies(e2e_startup_test setup setupenglish setupgerman plantedversion plantloader testhook testhook_newonly
  testhook_helper testhookhelper)
orlix_test(e2e_admin_test e2e/admin_test.cpp e2e/setuprun.cpp)
target_link_libraries(e2e_admin_test PRIVATE uidriver)
add_dependencies(e2e_admin_test setup setupenglish setupgerman testhook testhook_newonly testhook_helper testhookhelper)
orlix_test(e2e_crashdump_test e2e/crashdump_test.cpp e2e/setuprun.cpp)
target_link_libraries(e2e_crashdump_test PRIVATE uidriver)
add_dependencies(e2e_crashdump_test setup setupenglish setupgerman testhook testhook_newonly standin)
# A user name with a blank shows how it enters the dump's name; that user has a prefix of its own.
set_tests_properties(e2e_crashdump_test PROPERTIES ENVIRONMENT "ORLIX_WINEUSER=Demo User")
orlix_test(e2e_wizard_test e2e/wizard_test.cpp)
target_link_libraries(e2e_wizard_test PRIVATE uidriver)
add_dependencies(e2e_wizard_test wizardrun wizardrunenglish wizardrungerman)
orlix_test(e2e_licence_test e2e/licence_test.cpp)
target_link_libraries(e2e_licence_test PRIVATE uidriver)
add_dependencies(e2e_licence_test licencerun licencerunenglish licencerungerman licencerunfrench testprinter)
set_tests_properties(e2e_licence_test PROPERTIES FIXTURES_REQUIRED testprinter RESOURCE_LOCK testprinter)
orlix_test(e2e_install_test e2e/install_test.cpp e2e/setuprun.cpp)
target_link_libraries(e2e_install_test PRIVATE uidriver)
add_dependencies(e2e_install_test setup setupenglish setupgerman testhook)

# The copy engine's payloads, made with Python's zipfile around the service stand-in.
set(COPYFIXTURES_DIR ${CMAKE_BINARY_DIR}/tests/copyfixtures)
add_custom_command(OUTPUT ${COPYFIXTURES_DIR}/stamp
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/make_copyfixtures.py ${COPYFIXTURES_DIR} $<TARGET_FILE:standin>
  COMMAND ${CMAKE_COMMAND} -E touch ${COPYFIXTURES_DIR}/stamp
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/make_copyfixtures.py standin)
add_custom_target(copyfixtures ALL DEPENDS ${COPYFIXTURES_DIR}/stamp)
orlix_test(e2e_copy_test e2e/copy_test.cpp e2e/setuprun.cpp)
target_link_libraries(e2e_copy_test PRIVATE uidriver)
add_dependencies(e2e_copy_test copyfixtures copyrun setup setupenglish setupgerman standin testhook)
orlix_test(e2e_qor_test e2e/qor_test.cpp e2e/setuprun.cpp)
target_link_libraries(e2e_qor_test PRIVATE uidriver)
add_dependencies(e2e_qor_test setup setupenglish setupgerman)
set_property(TEST e2e_qor_test APPEND PROPERTY RESOURCE_LOCK qorregistry)
