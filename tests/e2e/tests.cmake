orlix_test(e2e_startup_test e2e/startup_test.cpp e2e/setuprun.cpp)
target_link_libraries(e2e_startup_test PRIVATE uidriver)
add_dependencies(e2e_startup_test setup setupenglish setupgerman plantedversion plantloader testhook testhook_newonly
  testhook_helper testhookhelper)
orlix_test(e2e_admin_test e2e/admin_test.cpp e2e/setuprun.cpp)
target_link_libraries(e2e_admin_test PRIVATE uidriver)
add_dependencies(e2e_admin_test setup setupenglish setupgerman testhook testhook_newonly testhook_helper testhookhelper)
