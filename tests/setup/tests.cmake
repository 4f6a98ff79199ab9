# The setup layer: configuration processing and the session state.
orlix_test(setup_cfg_test setup/setupcfg_test.cpp)
add_dependencies(setup_cfg_test testhook)
