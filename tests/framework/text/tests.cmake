orlix_test(text_test framework/text/strings_test.cpp framework/text/blockcache_test.cpp framework/text/paths_test.cpp)
orlix_test(text_codepages_test framework/text/unicode_test.cpp)
orlix_test(text_codings_test framework/text/textcodings_test.cpp)
orlix_test(text_containers_test framework/text/stringarray_test.cpp framework/text/hash_test.cpp)
