# The operating-system layer: synchronisation and threads, program starts (with the stand-in program
# of tools/standin), the registry and the system information services.
orlix_test(os_sync_test framework/os/oslog.cpp framework/os/semaphores_test.cpp framework/os/thread_test.cpp)
orlix_test(os_process_test framework/os/oslog.cpp framework/os/process_test.cpp)
add_dependencies(os_process_test standin)
orlix_test(os_registry_test framework/os/oslog.cpp framework/os/registry_test.cpp)
orlix_test(os_system_test framework/os/oslog.cpp framework/os/system_test.cpp)
add_dependencies(os_system_test setupenglish)
orlix_test(os_files_test framework/os/oslog.cpp framework/os/filename_test.cpp framework/os/osysfile_test.cpp
           framework/os/owned_test.cpp framework/os/privatefolder_test.cpp)
add_dependencies(os_files_test fileprobe)
