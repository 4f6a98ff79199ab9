list(APPEND ORLIXCORE_SOURCES
  framework/text/binary.cpp
  framework/text/blockcache.cpp
  framework/text/stringedit.cpp
  framework/text/stringrules.cpp
  framework/text/strings.cpp
  framework/text/wstring.cpp
)
