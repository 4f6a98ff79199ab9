# Firewall exceptions: the stand-in firewall of tools/firewall replaces the prefix's firewall classes
# while a test runs, so the tests that use it take turns.
orlix_test(net_firewall_test framework/net/firewall_test.cpp framework/os/oslog.cpp)
add_dependencies(net_firewall_test fwstandin)
set_tests_properties(net_firewall_test PROPERTIES RESOURCE_LOCK firewall)
# Program paths in the system's code page, where that is not 1252: Wine takes it from the Unix locale.
add_test(NAME net_firewall_codepage COMMAND net_firewall_test --gtest_filter=*SystemCodePage*)
set_tests_properties(net_firewall_codepage PROPERTIES ENVIRONMENT "LC_ALL=ru_RU.UTF-8;ORLIX_EXPECT_ACP=1251"
  RESOURCE_LOCK firewall TIMEOUT 120)
