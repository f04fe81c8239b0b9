# Can this machine run 32-bit x86 programs directly? If not, tests and the simulated phone
# run through qemu's user-mode emulator (Debian package qemu-user). PHONE_FORCE_EMULATOR skips
# the probe and takes the emulator anyway, so that a machine that runs 32-bit programs can
# check that every step running one of ours goes through it (tools/check_emulator_use.sh).
option(PHONE_FORCE_EMULATOR "Run 32-bit programs through qemu-i386 even where the kernel runs them" OFF)
set(probe_dir ${CMAKE_BINARY_DIR}/run32_probe)
file(WRITE ${probe_dir}/probe.c "int main(void) { return 0; }\n")
execute_process(COMMAND ${CMAKE_C_COMPILER} -m32 ${probe_dir}/probe.c -o ${probe_dir}/probe
                RESULT_VARIABLE probe_built OUTPUT_QUIET ERROR_QUIET)
if(NOT probe_built EQUAL 0)
  message(FATAL_ERROR "cannot build 32-bit programs: install g++-multilib (tools/setup.sh)")
endif()
set(probe_ran 1)
if(NOT PHONE_FORCE_EMULATOR)
  execute_process(COMMAND ${probe_dir}/probe RESULT_VARIABLE probe_ran OUTPUT_QUIET ERROR_QUIET)
endif()
if(probe_ran EQUAL 0)
  set(PHONE_EMULATOR "" CACHE STRING "Runner for 32-bit programs" FORCE)
else()
  find_program(QEMU_I386 qemu-i386 REQUIRED)
  set(PHONE_EMULATOR ${QEMU_I386} CACHE STRING "Runner for 32-bit programs" FORCE)
  message(STATUS "32-bit programs run through ${QEMU_I386}")
endif()

# phone_program_command(<variable> <target>): the command words that run program <target> of
# ours, through the emulator where there is one. Every custom command and test that runs one of
# our programs starts with these words (CMake adds an emulator by itself only when
# cross-compiling, which this build is not).
# Under the emulator a sanitized program is told not to look for leaks at its exit: the leak
# checker stops the program's threads in a way the emulator cannot, and would wait forever. The
# sanitizer reads its options from the process's own environment, so they are set around the
# emulator (its -E option would not reach the sanitizer).
# It also gets the preload that keeps the emulator's mappings inside the sanitizer's shadow
# (tools/emulator_support), which the sanitizer must allow to come before its runtime.
set(PHONE_ASAN_OPTIONS "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
# clang's sanitizer (the fuzz build) registers each deliverable's globals by name, and every
# deliverable keeps its own copy of the few it shares by name (its ordinals table, say).
if(PHONE_FUZZ)
  string(APPEND PHONE_ASAN_OPTIONS ":detect_odr_violation=0")
endif()
function(phone_program_command variable target)
  set(runner ${PHONE_EMULATOR})
  if(PHONE_EMULATOR AND PHONE_SANITIZE)
    set(runner ${CMAKE_COMMAND} -E env ASAN_OPTIONS=${PHONE_ASAN_OPTIONS}:verify_asan_link_order=0
        ${PHONE_EMULATOR} -E LD_PRELOAD=$<TARGET_FILE:sanitizer_address_space>)
  elseif(PHONE_FUZZ)
    # Run directly, the fuzz build's programs still need the shared names let through.
    set(runner ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_odr_violation=0)
  endif()
  set(${variable} ${runner} $<TARGET_FILE:${target}> PARENT_SCOPE)
endfunction()
