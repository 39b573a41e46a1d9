# The ranking run on a large demo database, against a lower bound measured
# in the same process: build/bench-ranking [--lineas N] [--cuentas N] [--archivo F] [--reusar] [--repeticiones N]
add_executable(bench-ranking bench_ranking.cpp)
target_link_libraries(bench-ranking PRIVATE rc_ranking rc_esquema rc_demo Qt6::Sql Qt6::Gui)
target_include_directories(bench-ranking PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
set_target_properties(bench-ranking PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
