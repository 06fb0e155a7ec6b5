# The scenario harness reads its scenario file with nlohmann-json.
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(kest_client_lib PUBLIC nlohmann_json::nlohmann_json)
