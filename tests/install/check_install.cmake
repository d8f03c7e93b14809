# Installs the built library into a fresh prefix, moves the whole tree
# elsewhere (both package files must find it from where they lie), then builds
# and runs two consumers against it: a C++ project through find_package(tavro 4)
# and a C program through pkg-config, which finds the library at run time by
# the rpath of pkg-config's libdir. Both packages carry the interface version
# as their major version.
#
# -DBUILD_DIR= the configured and built tavro tree
# -DWORK_DIR= a scratch directory, emptied first
# -DCONSUMER_DIR= the consumer sources
# -DGENERATOR= -DC_COMPILER= -DCXX_COMPILER= the toolchain of the build
# -DSOVERSION= the SONAME's version
# -DCLI= 1 when the command line was built (and so must be installed)

cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${status}): ${command}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(staging ${WORK_DIR}/staging)
set(prefix ${WORK_DIR}/moved)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${staging})
file(RENAME ${staging} ${prefix})

# The library with its SONAME links, both headers, both package files.
set(libdir ${prefix}/lib)
foreach(file
    lib/libtavro.so.${SOVERSION}.0.0 include/tavro.h include/tavro.hpp lib/pkgconfig/tavro.pc
    lib/cmake/tavro/tavroConfig.cmake lib/cmake/tavro/tavroConfigVersion.cmake lib/cmake/tavro/tavroTargets.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(link_and_target "libtavro.so.${SOVERSION}:libtavro.so.${SOVERSION}.0.0" "libtavro.so:libtavro.so.${SOVERSION}")
  string(REPLACE ":" ";" pair "${link_and_target}")
  list(GET pair 0 link)
  list(GET pair 1 target)
  if(NOT IS_SYMLINK ${libdir}/${link})
    message(FATAL_ERROR "${link} is not a symbolic link")
  endif()
  file(READ_SYMLINK ${libdir}/${link} points_to)
  if(NOT points_to STREQUAL target)
    message(FATAL_ERROR "${link} points to ${points_to}, not ${target}")
  endif()
endforeach()
run(readelf -d ${libdir}/libtavro.so.${SOVERSION}.0.0)
if(NOT run_output MATCHES "\\(SONAME\\)[^\n]*\\[libtavro\\.so\\.${SOVERSION}\\]")
  message(FATAL_ERROR "SONAME is not libtavro.so.${SOVERSION}:\n${run_output}")
endif()

# The command line in bin/ finds the library beside it from the moved tree.
if(CLI)
  run(${prefix}/bin/tavro --version)
  if(NOT run_output MATCHES "C interface ${SOVERSION} \\(library loaded: ${SOVERSION}\\)")
    message(FATAL_ERROR "the installed tavro does not run against the installed library:\n${run_output}")
  endif()
endif()

# CMake: find_package(tavro) from the moved prefix, tavro::tavro, tavro.hpp.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/cmake-consumer -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON
    -DTAVRO_REQUESTED_VERSION=${SOVERSION})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-consumer)
run(${WORK_DIR}/cmake-consumer/consumer_cpp)
message(STATUS "${run_output}")
# A project written for another interface is refused.
math(EXPR older_interface "${SOVERSION} - 1")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/cmake-consumer-older -G ${GENERATOR}
          -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON
          -DTAVRO_REQUESTED_VERSION=${older_interface}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "considered but not accepted")
  message(FATAL_ERROR "find_package(tavro ${older_interface}) was not refused by the version file:\n${err}")
endif()

# pkg-config: only the moved tree's file is visible.
set(ENV{PKG_CONFIG_LIBDIR} ${libdir}/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
run(pkg-config --cflags --libs tavro)
string(STRIP "${run_output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
set(found_dirs)
foreach(flag IN LISTS flags)
  if(flag MATCHES "^-[IL](.*)$")
    file(REAL_PATH "${CMAKE_MATCH_1}" dir)
    list(APPEND found_dirs ${dir})
  endif()
endforeach()
file(REAL_PATH ${prefix}/include real_includedir)
file(REAL_PATH ${libdir} real_libdir)
if(NOT found_dirs STREQUAL "${real_includedir};${real_libdir}")
  message(FATAL_ERROR "pkg-config does not point into the moved tree: ${flags}")
endif()
run(pkg-config --atleast-version=${SOVERSION} tavro)
run(pkg-config --modversion tavro)
if(NOT run_output MATCHES "^${SOVERSION}\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "pkg-config's version is not ${SOVERSION}.x.y: ${run_output}")
endif()

# At run time the program finds the library by the rpath the documents
# recommend, pkg-config's libdir, and by nothing else.
run(pkg-config --variable=libdir tavro)
string(STRIP "${run_output}" pc_libdir)
run(${C_COMPILER} -std=c11 -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Werror
    ${CONSUMER_DIR}/consumer.c ${flags} -Wl,-rpath,${pc_libdir} -o ${WORK_DIR}/pkg-config-consumer)
unset(ENV{LD_LIBRARY_PATH})
run(ldd ${WORK_DIR}/pkg-config-consumer)
if(NOT run_output MATCHES "libtavro\\.so\\.${SOVERSION} => ([^ ]+)")
  message(FATAL_ERROR "the consumer does not find libtavro.so.${SOVERSION}:\n${run_output}")
endif()
file(REAL_PATH "${CMAKE_MATCH_1}" loaded)
if(NOT loaded STREQUAL "${real_libdir}/libtavro.so.${SOVERSION}.0.0")
  message(FATAL_ERROR "the consumer loads ${loaded}, not the moved tree's library")
endif()
run(${WORK_DIR}/pkg-config-consumer)
message(STATUS "${run_output}")
