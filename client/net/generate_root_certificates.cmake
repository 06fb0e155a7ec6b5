# cmake -DBUNDLE=<ca bundle> -DTEMPLATE=<template> -DOUTPUT=<source> -P this file
# Writes the source that compiles the CA bundle's certificates into the library.
file(READ ${BUNDLE} text)
string(REGEX MATCHALL "-----BEGIN CERTIFICATE-----[^-]+-----END CERTIFICATE-----" certificates "${text}")
list(LENGTH certificates count)
if(count EQUAL 0)
  message(FATAL_ERROR "no certificate in ${BUNDLE}")
endif()
string(JOIN "\n" KEST_CA_BUNDLE_TEXT ${certificates})
set(KEST_CA_BUNDLE ${BUNDLE})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
