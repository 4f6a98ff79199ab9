# Firewall exceptions: the stand-in firewall of tools/firewall replaces the prefix's firewall classes
# while a test runs, so the tests that use it take turns.
orlix_test(net_firewall_test framework/net/firewall_test.cpp framework/os/oslog.cpp)
add_dependencies(net_firewall_test fwstandin)
set_tests_properties(net_firewall_test PROPERTIES RESOURCE_LOCK firewall)
