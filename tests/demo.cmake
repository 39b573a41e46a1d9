# The demo accounting database builder (demo/).
rc_test(tst_demo SOURCES tst_demo.cpp LIBS rc_demo Qt6::Sql)
# The suite also runs the command line (build/crear-demo).
add_dependencies(tst_demo crear-demo)
