# Benchmarks that run under Wine, built with the program (bench/wine.sh runs them): extraction and
# the copy engine's install against a plain loop of file calls, and the shipped build's inflate against
# zlib.
add_executable(extract_bench ${CMAKE_CURRENT_LIST_DIR}/extract_bench.cpp)
target_compile_options(extract_bench PRIVATE ${ORLIX_WARNINGS})
target_link_libraries(extract_bench PRIVATE orlixcore)
set_target_properties(extract_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

add_executable(inflate_bench_win32 ${CMAKE_CURRENT_LIST_DIR}/inflate_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/no_libdeflate.cpp)
target_compile_options(inflate_bench_win32 PRIVATE ${ORLIX_WARNINGS})
target_link_libraries(inflate_bench_win32 PRIVATE orlixunzip z)
set_target_properties(inflate_bench_win32 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# The copy engine installing a product-like payload against the same plain loop, and its peak memory.
add_executable(install_bench ${CMAKE_CURRENT_LIST_DIR}/install_bench.cpp)
target_compile_options(install_bench PRIVATE ${ORLIX_WARNINGS})
target_link_libraries(install_bench PRIVATE orlixcore psapi)
set_target_properties(install_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
