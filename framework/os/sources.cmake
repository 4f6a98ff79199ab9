list(APPEND ORLIXCORE_SOURCES
  framework/os/osys_win32.cpp
)
