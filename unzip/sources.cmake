# The ZIP decoders (no Windows header) and the engine on top of them, relative to the source root.
set(UNZIP_DECODER_SOURCES
  unzip/bitinput.cpp
  unzip/crc32.cpp
  unzip/decoder.cpp
  unzip/explode.cpp
  unzip/huffman.cpp
  unzip/inflate.cpp
  unzip/outwindow.cpp
  unzip/unreduce.cpp
  unzip/unshrink.cpp
)
set(UNZIP_ENGINE_SOURCES
)
