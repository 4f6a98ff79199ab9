list(APPEND ORLIXCORE_SOURCES
  framework/os/osys_process.cpp
  framework/os/osys_win32.cpp
  framework/os/registry.cpp
  framework/os/semaphores.cpp
)
