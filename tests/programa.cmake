# The real binaries, run as a user or a script would.
rc_test(tst_programa SOURCES tst_programa.cpp LIBS rc_window rc_ranking rc_esquema Qt6::Sql Qt6::Widgets)
add_dependencies(tst_programa ranking-cuentas crear-demo)
