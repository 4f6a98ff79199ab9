# The install benchmark under Wine (bench/install.sh runs it): the copy engine installs a payload,
# a plain loop of file calls writes the same files, and a fresh process reports its peak memory.
add_executable(install_bench ${CMAKE_CURRENT_LIST_DIR}/install_bench.cpp)
target_compile_options(install_bench PRIVATE ${ORLIX_WARNINGS})
target_link_libraries(install_bench PRIVATE orlixcore psapi)
set_target_properties(install_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
