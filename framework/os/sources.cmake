list(APPEND ORLIXCORE_SOURCES
  framework/os/binaryfile.cpp
  framework/os/filename.cpp
  framework/os/hashload.cpp
  framework/os/osys_process.cpp
  framework/os/osys_win32.cpp
  framework/os/osysfile.cpp
  framework/os/osysfiletree.cpp
  framework/os/osysprobe.cpp
  framework/os/privatefolder.cpp
  framework/os/registry.cpp
  framework/os/semaphores.cpp
  framework/os/shellstrings.cpp
  framework/os/stringarrayload.cpp
)
