orlix_test(unzip_test unzip/crc32_test.cpp unzip/explode_test.cpp unzip/fixtures_test.cpp unzip/huffman_test.cpp
  unzip/inflate_test.cpp unzip/unreduce_test.cpp unzip/unshrink_test.cpp)
