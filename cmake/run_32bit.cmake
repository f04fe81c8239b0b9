# Can this machine run 32-bit x86 programs directly? If not, tests and the simulated phone
# run through qemu's user-mode emulator (Debian package qemu-user).
set(probe_dir ${CMAKE_BINARY_DIR}/run32_probe)
file(WRITE ${probe_dir}/probe.c "int main(void) { return 0; }\n")
execute_process(COMMAND ${CMAKE_C_COMPILER} -m32 ${probe_dir}/probe.c -o ${probe_dir}/probe
                RESULT_VARIABLE probe_built OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${probe_dir}/probe RESULT_VARIABLE probe_ran OUTPUT_QUIET ERROR_QUIET)
if(NOT probe_built EQUAL 0)
  message(FATAL_ERROR "cannot build 32-bit programs: install g++-multilib (tools/setup.sh)")
endif()
if(probe_ran EQUAL 0)
  set(PHONE_EMULATOR "" CACHE STRING "Runner for 32-bit programs" FORCE)
else()
  find_program(QEMU_I386 qemu-i386 REQUIRED)
  set(PHONE_EMULATOR ${QEMU_I386} CACHE STRING "Runner for 32-bit programs" FORCE)
  message(STATUS "32-bit programs run through ${QEMU_I386}")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${PHONE_EMULATOR})
