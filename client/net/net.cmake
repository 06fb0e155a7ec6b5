# The network channels' build needs beyond the client's source glob: OpenSSL
# for TLS and the compiled-in root certificates, generated from the system's
# CA bundle (Debian's ca-certificates, installed by scripts/setup).
find_package(OpenSSL 3 REQUIRED)

set(KEST_CA_BUNDLE_FILE /etc/ssl/certs/ca-certificates.crt CACHE FILEPATH "CA bundle compiled into the auth channel's trust anchors")
if(NOT EXISTS ${KEST_CA_BUNDLE_FILE})
  message(FATAL_ERROR "${KEST_CA_BUNDLE_FILE} is missing: run scripts/setup (ca-certificates)")
endif()

set(kest_root_certificates_source ${CMAKE_CURRENT_BINARY_DIR}/net/root_certificates.cpp)
add_custom_command(
  OUTPUT ${kest_root_certificates_source}
  COMMAND ${CMAKE_COMMAND} -DBUNDLE=${KEST_CA_BUNDLE_FILE}
          -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/net/root_certificates.cpp.in
          -DOUTPUT=${kest_root_certificates_source}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/net/generate_root_certificates.cmake
  DEPENDS ${KEST_CA_BUNDLE_FILE} ${CMAKE_CURRENT_SOURCE_DIR}/net/root_certificates.cpp.in
          ${CMAKE_CURRENT_SOURCE_DIR}/net/generate_root_certificates.cmake
  COMMENT "Compiling the CA bundle into the trust anchors")
target_sources(kest_client_lib PRIVATE ${kest_root_certificates_source})
target_link_libraries(kest_client_lib PUBLIC OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
# One choice of Asio's allocation functions for every translation unit: left
# to detection, it depends on whether a standard header came before Asio's,
# and units that chose differently free memory with the wrong function.
target_compile_definitions(kest_client_lib PUBLIC ASIO_DISABLE_STD_ALIGNED_ALLOC)
