# Byte streams, TCP/IP and mail. The mail server and the scripted peer of tools/mailserver run on
# loopback ports for the tests that require the fixture "mailserver".
set(MAILSERVER_DIR ${CMAKE_BINARY_DIR}/mailserver)
add_test(NAME mailserver_start COMMAND bash ${CMAKE_SOURCE_DIR}/tools/mailserver/start.sh ${MAILSERVER_DIR})
set_tests_properties(mailserver_start PROPERTIES FIXTURES_SETUP mailserver)
add_test(NAME mailserver_stop COMMAND bash ${CMAKE_SOURCE_DIR}/tools/mailserver/stop.sh ${MAILSERVER_DIR})
set_tests_properties(mailserver_stop PROPERTIES FIXTURES_CLEANUP mailserver)

orlix_test(net_stream_test framework/net/ringbuffer_test.cpp framework/net/ios_test.cpp framework/os/oslog.cpp)
orlix_test(net_mail_test framework/net/email_test.cpp framework/net/smtpreply_test.cpp
  framework/net/tcpio_test.cpp framework/net/smtp_test.cpp framework/os/oslog.cpp)
target_link_libraries(net_mail_test PRIVATE ws2_32)
set_tests_properties(net_mail_test PROPERTIES FIXTURES_REQUIRED mailserver)
# The mail send dialog, hosted by tools/maildialog and sending to the test run's mail server.
orlix_test(net_maildialog_test framework/net/sendmaildialog_test.cpp)
target_link_libraries(net_maildialog_test PRIVATE uidriver)
add_dependencies(net_maildialog_test maildialog setupenglish setupgerman)
set_tests_properties(net_maildialog_test PROPERTIES FIXTURES_REQUIRED mailserver)
# The Date line under three time zones: Wine takes the zone from the Unix TZ of the process.
set(MAIL_ZONES "CET-1" "EST5" "IST-5:30")
set(MAIL_OFFSETS "+0100" "-0500" "+0530")
foreach(index RANGE 2)
  list(GET MAIL_ZONES ${index} zone)
  list(GET MAIL_OFFSETS ${index} offset)
  add_test(NAME net_mail_zone_${index} COMMAND net_mail_test --gtest_filter=EmailZone.*)
  set_tests_properties(net_mail_zone_${index} PROPERTIES ENVIRONMENT "TZ=${zone};ORLIX_EXPECT_ZONE=${offset}"
    TIMEOUT 120)
endforeach()
# Firewall exceptions: the stand-in firewall of tools/firewall replaces the prefix's firewall classes
# while a test runs, so the tests that use it take turns.
orlix_test(net_firewall_test framework/net/firewall_test.cpp framework/os/oslog.cpp)
add_dependencies(net_firewall_test fwstandin)
set_tests_properties(net_firewall_test PROPERTIES RESOURCE_LOCK firewall)
# Program paths in the system's code page, where that is not 1252: Wine takes it from the Unix locale.
add_test(NAME net_firewall_codepage COMMAND net_firewall_test --gtest_filter=*SystemCodePage*)
set_tests_properties(net_firewall_codepage PROPERTIES ENVIRONMENT "LC_ALL=ru_RU.UTF-8;ORLIX_EXPECT_ACP=1251"
  RESOURCE_LOCK firewall TIMEOUT 120)
