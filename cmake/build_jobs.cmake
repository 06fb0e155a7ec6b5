# How many compile and link jobs the build runs at once: one per processor,
# but no more than the memory available at configure time holds at
# KEST_JOB_MEMORY_MIB each (the largest test files need about 1.5 GiB to
# compile). Compiles and links share one Ninja pool, so a `cmake --build`
# with any -j (or none) stays within the memory too.
set(KEST_BUILD_JOBS 0 CACHE STRING "Compile and link jobs at once (0: from the processors and the memory)")
set(KEST_JOB_MEMORY_MIB 2048 CACHE STRING "Memory one compile or link job may need, in MiB")

if(KEST_BUILD_JOBS GREATER 0)
  set(kest_jobs ${KEST_BUILD_JOBS})
  set(kest_jobs_reason "set by KEST_BUILD_JOBS")
else()
  cmake_host_system_information(RESULT kest_processors QUERY NUMBER_OF_LOGICAL_CORES)
  cmake_host_system_information(RESULT kest_memory_mib QUERY AVAILABLE_PHYSICAL_MEMORY)
  math(EXPR kest_jobs "${kest_memory_mib} / ${KEST_JOB_MEMORY_MIB}")
  if(kest_jobs GREATER kest_processors)
    set(kest_jobs ${kest_processors})
  endif()
  if(kest_jobs LESS 1)
    set(kest_jobs 1)
  endif()
  set(kest_jobs_reason "${kest_processors} processors, ${kest_memory_mib} MiB available, ${KEST_JOB_MEMORY_MIB} MiB a job")
endif()
message(STATUS "Build jobs: ${kest_jobs} (${kest_jobs_reason})")

set_property(GLOBAL APPEND PROPERTY JOB_POOLS kest_jobs=${kest_jobs})
set(CMAKE_JOB_POOL_COMPILE kest_jobs)
set(CMAKE_JOB_POOL_LINK kest_jobs)
