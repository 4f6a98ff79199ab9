orlix_test(text_test framework/text/strings_test.cpp framework/text/blockcache_test.cpp framework/text/paths_test.cpp)
orlix_test(text_codepages_test framework/text/unicode_test.cpp)
orlix_test(text_codings_test framework/text/textcodings_test.cpp)
orlix_test(text_containers_test framework/text/stringarray_test.cpp framework/text/hash_test.cpp)
# The pure codecs, also built and run natively with the system compiler.
orlix_test(text_codecs_test framework/text/codecs_test.cpp)
add_test(NAME text_codecs_native_test COMMAND sh -c "cmake -S '${CMAKE_CURRENT_SOURCE_DIR}/framework/text/native' -B '${CMAKE_BINARY_DIR}/native/codecs' -DCMAKE_TOOLCHAIN_FILE= >/dev/null && cmake --build '${CMAKE_BINARY_DIR}/native/codecs' >/dev/null && '${CMAKE_BINARY_DIR}/native/codecs/codecs_native_test'")
set_tests_properties(text_codecs_native_test PROPERTIES TIMEOUT 600)
