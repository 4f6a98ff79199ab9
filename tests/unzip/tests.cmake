orlix_test(unzip_test unzip/crc32_test.cpp unzip/explode_test.cpp unzip/fixtures_test.cpp unzip/huffman_test.cpp
  unzip/inflate_test.cpp unzip/unreduce_test.cpp unzip/unshrink_test.cpp unzip/guardedbuffer_test.cpp)

# The engine's test archives, made by Python's zipfile at build time into the build tree.
set(ZIPFIXTURES_DIR ${CMAKE_BINARY_DIR}/tests/zipfixtures)
add_custom_command(OUTPUT ${ZIPFIXTURES_DIR}/stamp
  COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/unzip/make_zipfixtures.py ${ZIPFIXTURES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZIPFIXTURES_DIR}/stamp
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unzip/make_zipfixtures.py
  COMMENT "Making the unzip engine's test archives")
add_custom_target(zipfixtures ALL DEPENDS ${ZIPFIXTURES_DIR}/stamp)

orlix_test(unzip_engine_test unzip/engine/enginetest.cpp unzip/engine/extract_test.cpp unzip/engine/hostile_test.cpp
  unzip/engine/listing_test.cpp unzip/engine/zip64_test.cpp unzip/engine/zipfile_test.cpp unzip/engine/zipmatch_test.cpp
  unzip/engine/zipnames_test.cpp)
add_dependencies(unzip_engine_test zipfixtures)
orlix_test(unzipper_test unzip/engine/enginetest.cpp unzip/engine/unzipper_test.cpp)
target_link_libraries(unzipper_test PRIVATE uidriver)
add_dependencies(unzipper_test zipfixtures setupenglish)
# Member names under a multibyte system code page: Wine takes it from the Unix locale.
add_test(NAME unzip_engine_codepage932 COMMAND unzip_engine_test --gtest_filter=ZIPFILE.*)
set_tests_properties(unzip_engine_codepage932 PROPERTIES ENVIRONMENT "LC_ALL=ja_JP.UTF-8" TIMEOUT 120)
