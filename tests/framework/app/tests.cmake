orlix_test(app_test framework/app/arguments_test.cpp framework/app/logit_test.cpp)
# The mail send dialog, hosted by tools/maildialog and sending to the test run's mail server.
orlix_test(app_maildialog_test framework/app/sendmaildialog_test.cpp framework/net/mailserver.cpp)
target_link_libraries(app_maildialog_test PRIVATE uidriver)
add_dependencies(app_maildialog_test maildialog setupenglish setupgerman)
set_tests_properties(app_maildialog_test PROPERTIES FIXTURES_REQUIRED mailserver)
