orlix_test(text_test framework/text/strings_test.cpp framework/text/blockcache_test.cpp)
