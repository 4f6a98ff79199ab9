list(APPEND ORLIXCORE_SOURCES
  framework/text/binary.cpp
  framework/text/blockcache.cpp
  framework/text/dynarray.cpp
  framework/text/errortext.cpp
  framework/text/hash.cpp
  framework/text/paths.cpp
  framework/text/stringarray.cpp
  framework/text/stringedit.cpp
  framework/text/stringrules.cpp
  framework/text/strings.cpp
  framework/text/textcodings.cpp
  framework/text/unicode.cpp
  framework/text/unicodeconvert.cpp
  framework/text/unicodetables.cpp
  framework/text/wstring.cpp
  framework/text/wstringarray.cpp
)
